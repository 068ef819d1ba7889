// The program's named controls, copied into the document for screen readers and the keyboard.
// The program hands over its list whenever it changes (platform/input/web/MirrorPageWeb.cpp:
// role, place in the canvas's drawing buffer, name, state) and where its keyboard focus is;
// this script keeps one element for each, laid over the canvas where the control is drawn, so
// touch exploration finds it in place. The copy is transparent and lets the pointer through: it
// never hides or changes the picture, and clicks and taps still reach the canvas.
//
// Buttons and entries are buttons; activating one (click, Enter, Space, a screen reader's
// double tap) asks the program to click its cells, so the program's own code does what a click
// there does. Texts are text; a modal dialog (a message) is an alertdialog holding its text and
// its buttons, its first button takes the focus, and its text is announced. Tab moves the
// browser's focus over the buttons, and the program's drawn focus follows it; keys pressed on a
// button other than Tab, Enter and Space go on to the program.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const layer = document.createElement('div');
  layer.id = 'controls';
  const announce = document.createElement('div');
  announce.id = 'announce';
  announce.setAttribute('aria-live', 'polite');
  canvas.after(layer, announce);

  const ACTIVATE = 0, FOCUS = 1;
  let generation = 0;
  let list = [];      // the controls as the program named them, in reading order
  let elements = [];  // one element for each
  let focusIndex = -1;
  let focusPending = false;  // the focused element went away: the program says where it goes
  const requests = [];
  let quiet = false;  // moving the focus on the program's word: no request back
  let opened = null;  // the message whose text was announced

  const takesFocus = c => c.role === 'button' || c.role === 'entry';
  const modal = c => c.role === 'dialog' && c.active;

  function kind(c) {
    if (takesFocus(c)) return 'button';
    if (c.role === 'dialog') return modal(c) ? 'alertdialog' : 'group';
    return 'text';
  }

  function make(c) {
    const k = kind(c);
    const element = document.createElement(k === 'button' ? 'button' : 'div');
    if (k === 'button') element.type = 'button';
    if (k !== 'button' && k !== 'text') element.setAttribute('role', k);
    if (k === 'alertdialog') element.setAttribute('aria-modal', 'true');
    element.dataset.kind = k;
    return element;
  }

  // The canvas's drawing-buffer pixels in page pixels.
  function pageRect(c) {
    const box = canvas.getBoundingClientRect();
    const sx = box.width / (canvas.width || 1), sy = box.height / (canvas.height || 1);
    return { left: box.left + c.x * sx, top: box.top + c.y * sy, width: c.w * sx, height: c.h * sy };
  }

  const inside = (c, d) => c.x >= d.x && c.y >= d.y && c.x + c.w <= d.x + d.w && c.y + c.h <= d.y + d.h;

  function place() {
    list.forEach(function (c, i) {
      const r = pageRect(c);
      const parent = elements[i].parentElement;
      const at = parent === layer ? { left: 0, top: 0 } : parent.getBoundingClientRect();
      const style = elements[i].style;
      style.left = (r.left - at.left) + 'px';
      style.top = (r.top - at.top) + 'px';
      style.width = r.width + 'px';
      style.height = r.height + 'px';
    });
  }

  function describe(element, c, i, dialogText) {
    if (element.dataset.kind === 'text') {
      element.textContent = c.name + (c.active ? ', active' : '');
      element.id = 'control-' + i;
    } else if (element.dataset.kind === 'button') {
      element.textContent = c.name;
      if (c.selected) element.setAttribute('aria-current', 'true');
      else element.removeAttribute('aria-current');
    } else {
      // A message without a title is named by its text.
      if (c.name) element.setAttribute('aria-label', c.name);
      else element.removeAttribute('aria-label');
      element.removeAttribute('aria-labelledby');
      element.removeAttribute('aria-describedby');
      if (dialogText >= 0) {
        element.setAttribute(c.name ? 'aria-describedby' : 'aria-labelledby', 'control-' + dialogText);
      }
    }
    element.dataset.index = i;
  }

  function update(newGeneration, newList) {
    const had = document.activeElement;
    const hadFocus = had && layer.contains(had);
    const before = list;
    if (!newList.some(modal)) opened = null;
    generation = newGeneration;
    list = newList;
    // Each control's parent: the innermost dialog drawn around it, else the layer.
    const parents = list.map(function (c, i) {
      for (let d = i - 1; d >= 0; --d) {
        if (list[d].role === 'dialog' && inside(c, list[d])) return d;
      }
      return -1;
    });
    const fresh = [];
    list.forEach(function (c, i) {
      let element = elements[i];
      const parentElement = parents[i] < 0 ? layer : fresh[parents[i]];
      const keep = element && element.dataset.kind === kind(c) && element.parentElement === parentElement &&
        (c.role !== 'dialog' || (before[i] && before[i].name === c.name));
      if (!keep) element = make(c);
      fresh.push(element);
    });
    elements.forEach(function (element) { if (!fresh.includes(element)) element.remove(); });
    elements = fresh;
    // Into their parents in reading order, moving only what is out of place (a moved element
    // would lose the focus).
    const next = new Map();
    list.forEach(function (c, i) {
      const parentElement = parents[i] < 0 ? layer : elements[parents[i]];
      const k = next.get(parentElement) || 0;
      if (parentElement.children[k] !== elements[i]) {
        parentElement.insertBefore(elements[i], parentElement.children[k] || null);
      }
      next.set(parentElement, k + 1);
    });
    list.forEach(function (c, i) {
      const text = list.findIndex((t, j) => parents[j] === i && t.role === 'text');
      describe(elements[i], c, i, text);
    });
    place();

    const dialog = list.findIndex(modal);
    if (dialog >= 0 && elements[dialog] !== opened) {
      opened = elements[dialog];
      openDialog(dialog);
    } else if (hadFocus && !layer.contains(document.activeElement)) {
      focusPending = true;
      setTimeout(function () {
        if (focusPending) giveFocus(canvas);
      }, 250);
    }
  }

  // A message: its text is announced and its first button takes the focus.
  function openDialog(dialog) {
    const text = list.findIndex((t, j) => j > dialog && t.role === 'text' && inside(t, list[dialog]));
    announce.textContent = text >= 0 ? list[text].name : list[dialog].name;
    const button = elements[dialog].querySelector('button');
    if (button && document.activeElement !== button) giveFocus(button);
  }

  function giveFocus(element) {
    focusPending = false;
    quiet = true;
    element.focus({ preventScroll: true });
    quiet = false;
  }

  function focus(index) {
    focusIndex = index;
    if (list.findIndex(modal) >= 0) return;  // a message keeps the focus on its own buttons
    const active = document.activeElement;
    const ours = !active || active === document.body || active === canvas || layer.contains(active);
    if (index >= 0 && elements[index] && ours && active !== elements[index]) {
      giveFocus(elements[index]);
    } else if (index < 0 && focusPending) {
      giveFocus(canvas);
    }
  }

  layer.addEventListener('click', function (event) {
    const button = event.target.closest('button');
    if (!button) return;
    requests.push({ kind: ACTIVATE, generation: generation, index: Number(button.dataset.index) });
  });

  layer.addEventListener('focusin', function (event) {
    const button = event.target.closest('button');
    if (!button || quiet) return;
    requests.push({ kind: FOCUS, generation: generation, index: Number(button.dataset.index) });
  });

  // Keys on a button that are not the button's own go on to the program, as if its canvas had
  // the focus: the game's keys (O, H, S, Space on the canvas ...) work wherever the focus is.
  const own = new Set(['Tab', 'Enter', ' ']);
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    layer.addEventListener(type, function (event) {
      if (own.has(event.key) || !event.isTrusted) return;
      event.preventDefault();
      event.stopPropagation();
      const copy = new KeyboardEvent(type, {
        key: event.key, code: event.code, location: event.location, repeat: event.repeat,
        ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey,
        metaKey: event.metaKey, keyCode: event.keyCode, charCode: event.charCode,
        which: event.which, bubbles: true, cancelable: true,
      });
      ['keyCode', 'charCode', 'which'].forEach(function (name) {
        Object.defineProperty(copy, name, { value: event[name] });
      });
      canvas.dispatchEvent(copy);
    });
  });

  // Tab on the canvas is the browser's: it moves the focus on to the mirrored controls.
  window.addEventListener('keydown', function (event) {
    if (event.key === 'Tab' && event.target === canvas) event.stopPropagation();
  }, true);

  window.addEventListener('resize', place);

  window.gloamMirror = {
    controls: update,
    focus: focus,
    take: function () { return requests.shift() || null; },
    // The program has stopped: no control of it is left to read or act on.
    end: function () {
      requests.length = 0;
      update(generation + 1, []);
    },
  };
})();
