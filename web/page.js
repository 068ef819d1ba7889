// Starts one of the project's programs (data-program on this script's tag: PROGRAM.js,
// PROGRAM.wasm and PROGRAM.data beside the page) on the page's canvas. A browser without
// WebAssembly or WebGL 2 gets a plain message instead of a blank page, and so does a program that
// stopped: its own message when it failed, a note when it ended.
//
// Touches on the canvas become what the program knows, a mouse and its wheel, and a pinch zooms
// the program's cells in whole steps (remembered in the browser); the site's service worker
// (sw.js) keeps the whole site for playing without the network, registered once the program's
// own files have arrived and are compiled.
(function () {
  'use strict';
  const program = document.currentScript.dataset.program;
  const maxZoom = 8;  // zoom steps a pinch may add
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }
  // A program that stopped takes its accessible controls with it (mirror.js): a screen reader
  // then finds the message, not buttons that no longer act.
  function stopped(text) {
    if (window.gloamMirror) window.gloamMirror.end();
    say(text);
  }

  // The check opens the program's own context on its canvas, with the attributes its platform
  // layer asks for (no alpha, depth, stencil or multisampling; the drawing buffer kept between
  // frames): the program then gets this context back rather than opening a second one, which in
  // a browser drawing WebGL in software costs as long again as the whole rest of the start.
  function missing() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return 'WebAssembly';
    }
    try {
      if (!canvas.getContext('webgl2', {alpha: false, depth: false, stencil: false,
                                         antialias: false, preserveDrawingBuffer: true})) {
        return 'WebGL 2';
      }
    } catch (e) {
      return 'WebGL 2';
    }
    return '';
  }

  // The program's files are on their way while the browser opens the context: the loader as a
  // preload, the WebAssembly compiled as it arrives (and handed to the loader below).
  const preload = document.createElement('link');
  preload.rel = 'preload';
  preload.as = 'script';
  preload.href = program + '.js';
  document.head.appendChild(preload);
  const compiling = typeof WebAssembly === 'object' && WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch(program + '.wasm', {credentials: 'same-origin'}))
    : null;
  if (compiling) compiling.catch(function () {});  // the loader fetches it itself then
  // The packaged data folder too, handed to the loader when it asks (getPreloadedPackage).
  let packaged = null;
  fetch(program + '.data', {credentials: 'same-origin'})
    .then(function (response) { return response.ok ? response.arrayBuffer() : null; })
    .then(function (bytes) { packaged = bytes; }, function () {});

  const lacking = missing();
  if (lacking) {
    say(document.title + ' needs ' + lacking + ', which this browser does not offer or has ' +
        'turned off. A current Firefox, Chrome, Edge or Safari has it.');
    return;
  }

  const errors = [];
  const zoomKey = program + '.zoom';
  window.Module = {
    canvas: canvas,
    // Device pixels per picture pixel added to the smallest legible scale (WindowControlWeb).
    gloamZoom: readZoom(),
    print: function (text) { console.log(text); },
    printErr: function (text) { errors.push(text); console.error(text); },
    // Emscripten's loading progress ("Downloading data... (10/20)"), then "" when running.
    setStatus: function (text) { if (text) say(text); },
    onRuntimeInitialized: function () {
      keepOffline();
      say('');
      canvas.hidden = false;
      canvas.focus();
    },
    onExit: function (status) {
      if (status === 0) {
        stopped(document.title + ' has ended. Reload the page to start it again.');
      } else {
        const text = errors.filter(function (line) { return !/^WARNING/.test(line); }).join('\n');
        stopped(document.title + ' stopped: ' + (text || 'exit status ' + status));
      }
    },
    onAbort: function (what) { stopped(document.title + ' stopped: ' + what); },
    // Emscripten's file packager takes the package from here when it has arrived in full, and
    // fetches it itself otherwise.
    getPreloadedPackage: function (name, size) {
      const bytes = packaged;
      packaged = null;
      return bytes && bytes.byteLength === size ? bytes : null;
    },
  };
  if (compiling) {
    // Emscripten's hook for bringing the module in: the one compiled above, or the loader's own
    // fetch when that failed (a server that does not send application/wasm).
    window.Module.instantiateWasm = function (imports, receive) {
      compiling
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            receive(instance, module);
          });
        }, function () {
          return fetch(program + '.wasm', {credentials: 'same-origin'})
            .then(function (response) { return response.arrayBuffer(); })
            .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
            .then(function (result) { receive(result.instance, result.module); });
        })
        .catch(function (error) { stopped(document.title + ' stopped: ' + error); });
      return {};
    };
  }

  // An error the program does not handle (a C++ exception: the web build does not catch them)
  // stops it; the page says so rather than leaving a still picture.
  window.addEventListener('error', function (event) {
    const text = errors.filter(function (line) { return !/^WARNING/.test(line); }).join('\n');
    stopped(document.title + ' stopped: ' + (text || event.message || 'an error'));
  });

  // The right button belongs to the game, and the keys go to the canvas.
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });
  window.addEventListener('load', function () { canvas.focus(); });

  followTouches(canvas);
  followWheel(canvas);
  followNewBuilds();

  const script = document.createElement('script');
  script.src = program + '.js';
  script.onerror = function () { say(program + '.js could not be loaded.'); };
  document.body.appendChild(script);

  function readZoom() {
    try {
      return Math.max(0, Math.min(maxZoom, parseInt(localStorage.getItem(zoomKey), 10) || 0));
    } catch (e) {
      return 0;  // no storage (a private window): no remembered zoom
    }
  }

  function setZoom(steps) {
    const zoom = Math.max(0, Math.min(maxZoom, steps));
    if (zoom === Module.gloamZoom) return;
    Module.gloamZoom = zoom;
    try {
      localStorage.setItem(zoomKey, String(zoom));
    } catch (e) {
      // Not remembered, but it still holds on this page.
    }
  }

  // Touch: a tap is one left click where the finger came down; a finger held still for half a
  // second is a right click there (it switches the selection slot); a finger moved further than
  // a tap's wander is a swipe, and a vertical swipe turns the wheel one notch for every `notch`
  // page pixels, the content following the finger (up scrolls the list on). Two fingers moving
  // apart or together zoom in or out a step for every quarter of their distance. The program
  // gets them as mouse and wheel events on the canvas and as its zoom, and the touches
  // themselves never reach it nor the browser: no mouse events of the browser's own after a
  // tap, no double-tap zoom, scrolling, pull-to-refresh or long-press menu.
  function followTouches(canvas) {
    const wander = 10;
    const holdMs = 500;
    const notch = function () { return Math.max(32, window.innerHeight / 8); };
    // {id, x, y (where it came down), lastY (of the last notch), swipe, held (the long press
    // acted), timer}
    let finger = null;
    let pinch = null;  // {distance (at the last step)}

    function spread(touches) {
      return Math.hypot(touches[0].clientX - touches[1].clientX,
                        touches[0].clientY - touches[1].clientY);
    }

    function pinchMove(event) {
      if (!pinch || event.touches.length < 2) return;
      const ratio = spread(event.touches) / pinch.distance;
      if (ratio > 1.25 || ratio < 0.8) {
        setZoom(Module.gloamZoom + (ratio > 1 ? 1 : -1));
        pinch.distance = spread(event.touches);
      }
    }

    function hold() {
      if (!finger || finger.swipe) return;
      finger.held = true;
      sendMouse(canvas, 'mousemove', finger.x, finger.y, 0, 0);
      sendMouse(canvas, 'mousedown', finger.x, finger.y, 2, 2);
      sendMouse(canvas, 'mouseup', finger.x, finger.y, 2, 0);
    }

    function changed(event) {
      for (const touch of event.changedTouches) {
        if (finger && touch.identifier === finger.id) return touch;
      }
      return null;
    }

    function start(event) {
      if (event.touches.length === 2) pinch = {distance: Math.max(1, spread(event.touches))};
      if (finger || event.touches.length > 1) {
        if (finger) finger.swipe = true;  // a second finger: neither tap nor swipe of the first
        return;
      }
      const touch = event.changedTouches[0];
      finger = {id: touch.identifier, x: touch.clientX, y: touch.clientY, lastY: touch.clientY,
                swipe: false, held: false, timer: setTimeout(hold, holdMs)};
      canvas.focus();
    }

    function move(event) {
      pinchMove(event);
      const touch = changed(event);
      if (!touch) return;
      if (Math.hypot(touch.clientX - finger.x, touch.clientY - finger.y) > wander) {
        finger.swipe = true;
      }
      if (!finger.swipe) return;
      const steps = Math.trunc((finger.lastY - touch.clientY) / notch());
      if (steps === 0) return;
      finger.lastY -= steps * notch();
      sendWheel(canvas, touch.clientX, touch.clientY, steps);
    }

    function end(event) {
      if (event.touches.length < 2) pinch = null;
      const touch = changed(event);
      if (!touch) return;
      clearTimeout(finger.timer);
      if (event.type === 'touchend' && !finger.swipe && !finger.held) {
        sendMouse(canvas, 'mousemove', finger.x, finger.y, 0, 0);
        sendMouse(canvas, 'mousedown', finger.x, finger.y, 0, 1);
        sendMouse(canvas, 'mouseup', finger.x, finger.y, 0, 0);
      }
      finger = null;
    }

    const handlers = {touchstart: start, touchmove: move, touchend: end, touchcancel: end};
    Object.keys(handlers).forEach(function (type) {
      // Caught on the way down, before the program's own touch handling on the canvas.
      window.addEventListener(type, function (event) {
        if (event.target !== canvas) return;
        event.preventDefault();
        event.stopPropagation();
        handlers[type](event);
      }, {capture: true, passive: false});
    });
  }

  // The wheel: one notch of a mouse wheel is one notch for the program, whatever the browser
  // counts it in (100 page pixels, 53, half that on a HiDPI screen, 3 lines ...); a touchpad's
  // small steps add up to a notch every 100 pixels. Ctrl and the wheel stay the browser's zoom.
  function followWheel(canvas) {
    let pending = 0;  // notches begun by small steps
    window.addEventListener('wheel', function (event) {
      if (event.target !== canvas || !event.isTrusted) return;  // ours, sent on below
      event.stopPropagation();
      if (event.ctrlKey) return;
      event.preventDefault();
      const dy = event.deltaY;
      if (event.deltaMode === WheelEvent.DOM_DELTA_PIXEL && Math.abs(dy) >= 25) {
        pending = Math.sign(dy) * Math.max(1, Math.round(Math.abs(dy) / 100));
      } else if (event.deltaMode === WheelEvent.DOM_DELTA_PIXEL) {
        pending += dy / 100;
      } else {
        pending += event.deltaMode === WheelEvent.DOM_DELTA_LINE ? dy / 3 : dy;
      }
      const notches = Math.trunc(pending);
      pending -= notches;
      if (notches) sendWheel(canvas, event.clientX, event.clientY, notches);
    }, {capture: true, passive: false});
  }

  // What the program takes in: mouse and wheel events on its canvas (`button` 0 left, 2 right;
  // `buttons` those held after the event). A notch of the wheel is three lines down (positive)
  // or up, as a mouse's notch gives them.
  function sendMouse(canvas, type, x, y, button, buttons) {
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, view: window, clientX: x, clientY: y,
      button: button, buttons: buttons,
    }));
  }

  function sendWheel(canvas, x, y, notches) {
    canvas.dispatchEvent(new WheelEvent('wheel', {
      bubbles: true, cancelable: true, view: window, clientX: x, clientY: y,
      deltaMode: WheelEvent.DOM_DELTA_LINE, deltaY: 3 * notches,
    }));
  }

  // The service worker keeps this build's site in the browser, so the game starts and plays
  // without the network after one visit. When a new build's worker takes over from an older
  // one, the page reloads once to run the new build rather than a mix of both: watched from the
  // start, as the browser looks for a new worker at every visit by itself. Registering (and with
  // it the first visit's copying of the site) waits until the program's files have arrived and
  // are compiled, so that it does not compete with their download (keepOffline).
  function followNewBuilds() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const older = navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (older) window.location.reload();
    });
  }

  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    if (keepOffline.asked) return;
    keepOffline.asked = true;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('No offline play: ' + error);
    });
  }
})();
