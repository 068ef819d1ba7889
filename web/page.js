// Starts one of the project's programs (data-program on this script's tag: PROGRAM.js,
// PROGRAM.wasm and PROGRAM.data beside the page) on the page's canvas. A browser without
// WebAssembly or WebGL 2 gets a plain message instead of a blank page, and so does a program that
// stopped: its own message when it failed, a note when it ended.
(function () {
  'use strict';
  const program = document.currentScript.dataset.program;
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  function missing() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return 'WebAssembly';
    }
    try {
      if (!document.createElement('canvas').getContext('webgl2')) return 'WebGL 2';
    } catch (e) {
      return 'WebGL 2';
    }
    return '';
  }

  const lacking = missing();
  if (lacking) {
    say(document.title + ' needs ' + lacking + ', which this browser does not offer or has ' +
        'turned off. A current Firefox, Chrome, Edge or Safari has it.');
    return;
  }

  const errors = [];
  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { errors.push(text); console.error(text); },
    // Emscripten's loading progress ("Downloading data... (10/20)"), then "" when running.
    setStatus: function (text) { if (text) say(text); },
    onRuntimeInitialized: function () {
      say('');
      canvas.hidden = false;
      canvas.focus();
    },
    onExit: function (status) {
      if (status === 0) {
        say(document.title + ' has ended. Reload the page to start it again.');
      } else {
        const text = errors.filter(function (line) { return !/^WARNING/.test(line); }).join('\n');
        say(document.title + ' stopped: ' + (text || 'exit status ' + status));
      }
    },
    onAbort: function (what) { say(document.title + ' stopped: ' + what); },
  };

  // An error the program does not handle (a C++ exception: the web build does not catch them)
  // stops it; the page says so rather than leaving a still picture.
  window.addEventListener('error', function (event) {
    const text = errors.filter(function (line) { return !/^WARNING/.test(line); }).join('\n');
    say(document.title + ' stopped: ' + (text || event.message || 'an error'));
  });

  // The right button belongs to the game, and the keys go to the canvas.
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });
  window.addEventListener('load', function () { canvas.focus(); });

  const script = document.createElement('script');
  script.src = program + '.js';
  script.onerror = function () { say(program + '.js could not be loaded.'); };
  document.body.appendChild(script);
})();
