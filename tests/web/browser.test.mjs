// The game and the engine demo in a real browser: Debian's Chromium, headless, drawing WebGL
// with SwiftShader, driven by puppeteer-core with real mouse and keyboard input. The test serves
// the site (build-web/site) on 127.0.0.1 itself and reads the page's canvas back as pictures,
// which decode_screen turns into cells with the game's tileset and palette, exactly as the
// desktop tests read the game's window. Every step has a time limit.
//
// The canvas fills the viewport, so every picture is decoded where the grid should stand: at the
// largest whole number of device pixels per tileset pixel that fits the viewport, centred, with
// nothing but black around it. Where the game's 96 x 40 cells do not fit at one tileset pixel
// per CSS pixel (a phone, a browser zoomed in), the grid takes as many cells as fit there and
// the game lays its screens out on it, so the test finds what it taps by its text.
//
// Environment: GLOAM_PUPPETEER (folder whose node_modules holds puppeteer-core), and optionally
// GLOAM_SITE, GLOAM_DECODE (the decode_screen program), GLOAM_CHROMIUM, GLOAM_WEB_REPORT (a file
// that receives the measured figures as JSON), GLOAM_SCREENSHOT_DIR (a folder that receives
// screenshots of the game on a phone held sideways and upright: web-phone-landscape.png,
// web-phone-upright.png, web-phone-category.png and web-phone-overview.png).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve, timeLimit } from './site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.GLOAM_SITE || path.join(root, 'build-web/site');
const decoder = process.env.GLOAM_DECODE || path.join(root, 'build/bin/decode_screen');
const chromium = process.env.GLOAM_CHROMIUM || '/usr/bin/chromium';
const require = createRequire(path.join(process.env.GLOAM_PUPPETEER || root, 'node_modules', '.'));
const puppeteer = require('puppeteer-core');

const STEP_MS = 90000;  // a step on a busy two-core machine, loading included
const COLUMNS = 96, ROWS = 40, CELL_W = 6, CELL_H = 12;
const GRID_W = COLUMNS * CELL_W, GRID_H = ROWS * CELL_H;  // the configured grid at scale 1
const SMALLEST_W = 40, SMALLEST_H = 24;  // the fewest cells a grid that follows takes
// Where the screens put things on the grid in use (placed.columns x placed.rows): entries of the
// 96-column grid (5 to a row from row 5), the footer's row, the "Found:" line's row (two higher
// where the buttons would reach it), the pop-up box, and the footer's buttons: "Hint",
// "Overview" on the categories screen and "Return" on a category screen share a place; "Return"
// of the overview list stands where "Combine" does.
const entryColumn = i => (i % 5) * 16 + 4;
const entryRow = i => (Math.floor(i / 5) + 1) * 4 + 1;
const footer = () => placed.rows - 2;
const foundRow = () => (placed.columns >= 52 ? placed.rows - 2 : placed.rows - 4);
const boxColumn = () => Math.floor(placed.columns / 2) - 19;
const boxRow = () => Math.floor(placed.rows / 2) - 4;
const hintButton = () => placed.columns - 29;
const leftButton = () => placed.columns - 19;
const rightButton = () => placed.columns - 9;
const FOOTER = ROWS - 2;  // on the configured grid

// Laptops, a desktop, HiDPI, tablets and phones both ways, a laptop zoomed to 200 % (its
// 1366 x 657 page at twice the device pixels per CSS pixel, as browser zoom gives it); then the
// smallest and the largest viewports the page is made for.
const VIEWPORTS = [
  { width: 1366, height: 657 },
  { width: 1920, height: 969 },
  { width: 1440, height: 789, deviceScaleFactor: 2 },
  { width: 683, height: 328, deviceScaleFactor: 2, hasTouch: true, zoomed: true },
  { width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { width: 768, height: 1024, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { width: 360, height: 640, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
  { width: 3840, height: 2160 },
];
const label = v => `${v.width} x ${v.height}` + (v.deviceScaleFactor > 1 ? ` DPR ${v.deviceScaleFactor}` : '') +
  (v.hasTouch ? ' touch' : '') + (v.zoomed ? ' (laptop at 200 %)' : '');

const figures = { viewports: {} };
const pictures = fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-web-'));
let server, origin, browser, page, shots = 0;
let placed = null;  // where the grid stands on the current page's canvas (placement())
let touching = false;  // the current page is a touch screen: taps instead of clicks

// Where the grid should stand on a canvas filling a viewport of w x h page pixels at `ratio`
// device pixels each, pinch-zoomed `zoom` steps: the drawing buffer has the viewport's device
// pixels (or, below the smallest grid at scale 1, just enough for it at the viewport's aspect).
// The floor is the ratio rounded up plus the zoom: where the 96 x 40 grid fits at the floor it
// stands at the largest whole scale that fits; else the grid takes as many cells as fit at the
// floor (at least 40 x 24). Centred either way. `fits` is the largest whole scale at which the
// 96 x 40 grid fits the device pixels (0: none).
function placement(w, h, ratio, zoom = 0) {
  let bw = Math.round(w * ratio), bh = Math.round(h * ratio);
  const fits = Math.min(Math.floor(bw / GRID_W), Math.floor(bh / GRID_H));
  const smallw = SMALLEST_W * CELL_W, smallh = SMALLEST_H * CELL_H;
  const grow = Math.max(1, smallw / bw, smallh / bh);
  if (grow > 1) {
    bw = Math.max(smallw, Math.round(bw * grow));
    bh = Math.max(smallh, Math.round(bh * grow));
  }
  const floor = Math.max(1, Math.ceil(ratio - 0.01)) + zoom;
  let columns = COLUMNS, rows = ROWS;
  if (GRID_W * floor > bw || GRID_H * floor > bh) {
    columns = Math.max(SMALLEST_W, Math.floor(bw / (CELL_W * floor)));
    rows = Math.max(SMALLEST_H, Math.floor(bh / (CELL_H * floor)));
  }
  const gw = columns * CELL_W, gh = rows * CELL_H;
  const scale = Math.max(1, Math.min(Math.floor(bw / gw), Math.floor(bh / gh)));
  return { bw, bh, fits, floor, columns, rows, scale, x: Math.floor((bw - gw * scale) / 2),
    y: Math.floor((bh - gh * scale) / 2) };
}

// Waits until the page's canvas has the drawing buffer its viewport asks for, and takes the
// placement for the pictures and clicks that follow.
async function settle() {
  const view = await timeLimit(page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]),
    20000, 'reading the viewport');
  const zoom = await page.evaluate(() => (window.Module && Module.gloamZoom) | 0);
  placed = placement(...view, zoom);
  await page.waitForFunction((w, h) => {
    const c = document.getElementById('canvas');
    return c && !c.hidden && c.width === w && c.height === h;
  }, { timeout: STEP_MS }, placed.bw, placed.bh).catch(async error => {
    const size = await page.$eval('#canvas', c => [c.width, c.height]);
    throw new Error(`canvas ${size} for viewport ${view}, not ${placed.bw},${placed.bh}: ${error.message}`);
  });
  return view;
}

// The canvas as cells where the grid should stand: {width, height, rows: [text],
// cells: [[glyph, fg, bg]], outside: pixels around the grid that are not black}; null before
// there is a picture.
async function screen() {
  const url = await timeLimit(page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas && !canvas.hidden && canvas.width > 300 ? canvas.toDataURL('image/png') : '';
  }), 20000, 'reading the canvas');
  if (!url) return null;
  const file = path.join(pictures, `shot${shots++ % 4}.png`);
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const out = execFileSync(decoder, ['--at', String(placed.x), String(placed.y),
    String(placed.columns), String(placed.rows), path.join(root, 'data/image/curses.png'), path.join(root, 'data/image/pallet.png'),
    String(placed.scale), file], { timeout: 30000 });
  const grid = JSON.parse(out.toString());
  return grid.width ? grid : null;
}

const text = (grid, row, column = 0, length = undefined) =>
  grid.rows[row].substr(column, length);
const cell = (grid, x, y) => grid.cells[y * grid.width + x];
// Where `wanted` stands whole (blanks or the edge around it) on the grid: {column, row}, or null.
const find = (grid, wanted) => {
  for (let row = 0; row < grid.height; ++row) {
    const at = (' ' + grid.rows[row] + ' ').indexOf(' ' + wanted + ' ');
    if (at >= 0) return { column: at, row };
  }
  return null;
};
const shows = (grid, wanted) => grid.rows.join('\n').includes(wanted);
// The pop-up's frame: its top-left corner in the middle of the grid.
const popupShown = grid => cell(grid, boxColumn(), boxRow())[0] === 214;
const popupMessage = grid => {
  const lines = [];
  for (let row = boxRow() + 1; row <= boxRow() + 5; ++row) {
    const line = text(grid, row, boxColumn() + 1, 36).trim();
    if (line) lines.push(line);
  }
  return lines.join(' ');
};

// Polls the canvas until `wanted` holds for its cells; fails with what was last seen.
async function waitFor(wanted, what, ms = STEP_MS) {
  const end = Date.now() + ms;
  let last = null;
  for (;;) {
    last = await screen();
    if (last && wanted(last)) return last;
    if (Date.now() > end) {
      const seen = last ? last.rows.join('\n') : '(no picture yet)';
      const said = await page.evaluate(() => document.getElementById('message').textContent);
      throw new Error(`${what}: not seen within ${ms} ms. Page says: "${said}". Last screen:\n${seen}`);
    }
    await new Promise(resolve => setTimeout(resolve, 150));
  }
}

// The page position of a cell's centre.
async function cellPoint(column, row) {
  const box = await timeLimit(page.$eval('#canvas', c => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
  }), 20000, 'reading the canvas box');
  const w = CELL_W * placed.scale, h = CELL_H * placed.scale;
  return { x: box.left + (placed.x + column * w + w / 2) * box.sx,
    y: box.top + (placed.y + row * h + h / 2) * box.sy };
}

// A finger held still on a cell for most of a second: a long press.
async function longPress(column, row) {
  const at = await cellPoint(column, row);
  await timeLimit((async () => {
    await page.touchscreen.touchStart(at.x, at.y);
    await new Promise(resolve => setTimeout(resolve, 800));
    await page.touchscreen.touchEnd();
  })(), 20000, 'a long press');
}

// Two fingers drawn apart (`outward`) or together over the grid's middle, far enough for one
// zoom step.
async function pinch(outward) {
  const at = await cellPoint(placed.columns / 2, placed.rows / 2);
  const session = await page.createCDPSession();
  const points = d => [{ x: at.x - d, y: at.y, id: 0 }, { x: at.x + d, y: at.y, id: 1 }];
  const [from, to] = outward ? [40, 60] : [60, 40];
  await timeLimit((async () => {
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
    for (let k = 1; k <= 5; ++k) {
      await session.send('Input.dispatchTouchEvent',
        { type: 'touchMove', touchPoints: points(from + (to - from) * k / 5) });
    }
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  })(), 20000, 'a pinch');
  await session.detach();
}

// A click on a cell, or a tap on a touch screen.
async function clickCell(column, row, button = 'left') {
  const at = await cellPoint(column, row);
  if (touching && button === 'left') {
    await timeLimit(page.touchscreen.tap(at.x, at.y), 20000, 'a tap');
    return;
  }
  await page.mouse.move(at.x, at.y);
  await new Promise(resolve => setTimeout(resolve, 60));
  await page.mouse.down({ button });
  await new Promise(resolve => setTimeout(resolve, 250));  // several frames, also when busy
  await page.mouse.up({ button });
}

// Wheel notches over the grid's middle (positive: away from the player).
async function turnWheel(notches) {
  const at = await cellPoint(placed.columns / 2, placed.rows / 2);
  await page.mouse.move(at.x, at.y);
  await timeLimit(page.mouse.wheel({ deltaY: -100 * notches }), 20000, 'the wheel');
}

// A finger drawn up (negative) or down the screen by `fraction` of the viewport's height,
// from the grid's middle.
async function swipe(fraction) {
  const at = await cellPoint(placed.columns / 2, placed.rows / 2);
  const height = await page.evaluate(() => innerHeight);
  const finger = page.touchscreen;
  await timeLimit((async () => {
    await finger.touchStart(at.x, at.y);
    for (let k = 1; k <= 8; ++k) await finger.touchMove(at.x, at.y + fraction * height * k / 8);
    await finger.touchEnd();
  })(), 20000, 'a swipe');
}

async function press(key) {
  await page.keyboard.press(key, { delay: 120 });
}

// Fire from Energy and Stone from Earth by clicks, combined with Enter: the message names Magma
// and ends with `saved`; Enter closes it and Found: 5 shows.
async function discoverMagma(saved) {
  const categoryHelp = g => text(g, 2, 4, 46) === 'switch selection. SPACEBAR to exit a category.';
  await clickCell(entryColumn(0), entryRow(0));  // Energy
  await waitFor(categoryHelp, 'the Energy category');
  await clickCell(entryColumn(0) + 3, entryRow(0));  // Fire, into slot 0
  await waitFor(g => cell(g, 0, 2)[0] === 26, 'Fire selected, the marker on slot 1');
  await press('Space');
  await waitFor(g => text(g, 1, 4, 19) === 'Click on a category', 'back to the categories');
  await clickCell(entryColumn(2), entryRow(2));  // Earth
  await waitFor(categoryHelp, 'the Earth category');
  await clickCell(entryColumn(0), entryRow(0) - 1);  // the row above Stone
  await waitFor(g => cell(g, 0, 1)[0] === 26, 'Stone selected');
  await press('Enter');
  await waitFor(g => popupMessage(g) === `Combination resulted in Magma (Fluid). ${saved}`,
    'the message');
  await press('Enter');
  await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 5 / 128', 'Found: 5 after the message');
}

before(async () => {
  server = await serve(path.resolve(site));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium(puppeteer, chromium, STEP_MS, ['--window-size=1280,1100']);
  page = await browser.newPage();
  await page.setViewport(VIEWPORTS[0]);
  page.setDefaultTimeout(STEP_MS);
  page.on('console', m => { if (process.env.GLOAM_WEB_CONSOLE) console.log('page:', m.text()); });
  // Counts the game loop's passes: every pass ends with a sleep, which hands the browser its
  // turn through one timer.
  await page.evaluateOnNewDocument(() => {
    const plain = window.setTimeout;
    window.gloamTimers = 0;
    window.setTimeout = function (...args) { ++window.gloamTimers; return plain.apply(this, args); };
  });
});

after(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  fs.rmSync(pictures, { recursive: true, force: true });
  if (process.env.GLOAM_WEB_REPORT) fs.writeFileSync(process.env.GLOAM_WEB_REPORT, JSON.stringify(figures, null, 2));
});

test('the game in the browser', async t => {
  await t.test('the categories screen appears and decodes cell by cell', async () => {
    const start = Date.now();
    await timeLimit(page.goto(`${origin}/index.html`, { waitUntil: 'load' }), STEP_MS, 'loading the page');
    await settle();
    const grid = await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 4 / 128', 'the first screen');
    figures.firstFrameMs = Date.now() - start;
    assert.equal(await page.title(), 'Gloamreach');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    // The whole viewport, one buffer pixel to each page pixel; the grid at scale 1 in its middle.
    const size = await page.$eval('#canvas', c => {
      const r = c.getBoundingClientRect();
      return [c.width, c.height, r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(size, [1366, 657, 0, 0, 1366, 657]);
    assert.deepEqual([placed.scale, placed.x, placed.y], [1, 395, 88]);
    assert.deepEqual([grid.width, grid.height, grid.outside], [COLUMNS, ROWS, 0]);
    const undecoded = grid.cells.filter(c => c[0] < 0).length;
    assert.equal(undecoded, 0, `cells that are no glyph in the palette's colours:\n${grid.rows.join('\n')}`);
    const help = 'Click on a category to select an element within.';
    assert.equal(text(grid, 1, 4, help.length), help);
    ['Energy', 'Fluid', 'Earth', 'Air'].forEach((name, i) =>
      assert.equal(text(grid, entryRow(i), entryColumn(i) + 2, name.length), name));
    assert.deepEqual(cell(grid, entryColumn(0), entryRow(0)), [228, 40, 17]);  // Energy's sign
    assert.equal(text(grid, entryRow(4), entryColumn(4), 8).trim(), '');  // Minerals still hidden
    assert.equal(text(grid, FOOTER, COLUMNS - 11, 7), 'Combine');
    assert.equal(text(grid, FOOTER, COLUMNS - 21, 8), 'Overview');
  });

  await t.test('a click in the black border is in no cell', async () => {
    // Where Energy's sign would be if the grid stood in the corner: the border, here.
    const x = (entryColumn(0) + 0.5) * CELL_W, y = (entryRow(0) + 0.5) * CELL_H;
    assert.ok(x < placed.x && y < placed.y);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await new Promise(resolve => setTimeout(resolve, 250));
    await page.mouse.up();
    await new Promise(resolve => setTimeout(resolve, 500));
    const grid = await waitFor(() => true, 'the screen');
    assert.equal(text(grid, 1, 4, 19), 'Click on a category');
  });

  await t.test('the game loop runs at its pace', async () => {
    const before = await page.evaluate(() => window.gloamTimers);
    await new Promise(resolve => setTimeout(resolve, 3000));
    const passes = (await page.evaluate(() => window.gloamTimers)) - before;
    figures.passesPerSecond = Math.round(passes / 3);
    assert.ok(passes > 3, `only ${passes} passes in 3 s`);
  });

  await t.test('a discovery by mouse clicks and Enter shows the message', async () => {
    await discoverMagma('Your game has been autosaved.');
  });

  await t.test('after a reload the found count is kept', async () => {
    await timeLimit(page.reload({ waitUntil: 'load' }), STEP_MS, 'reloading');
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 5 / 128', 'Found: 5 after the reload');
  });

  await t.test('Alt+Enter and F11 ask the browser for full screen, the grid still placed', async () => {
    await page.keyboard.down('Alt');
    await press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 20000 });
    await settle();
    // The Enter was the window's: no combination of the two selected elements, no message.
    await new Promise(resolve => setTimeout(resolve, 500));
    const full = await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 5 / 128', 'the screen in full screen');
    assert.equal(popupMessage(full), '');
    assert.equal(full.outside, 0);
    await press('F11');
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 20000 });
    await settle();
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 5 / 128', 'the screen back in the page');
  });

  // Found so far: Magma by clicks; one more discovery by taps on each touch screen.
  let found = 5;
  const foundLine = g => text(g, foundRow(), 4, `Found: ${found} / 128`.length) === `Found: ${found} / 128`;
  const categoriesShown = g => shows(g, 'Click on a category');
  const categoryShown = g => shows(g, 'SPACEBAR to exit');
  const marker = g => (cell(g, 0, 1)[0] === 26 ? 1 : cell(g, 0, 2)[0] === 26 ? 2 : 0);
  const shoot = async name => {
    if (!process.env.GLOAM_SCREENSHOT_DIR) return;
    await timeLimit(page.screenshot({ path: path.join(process.env.GLOAM_SCREENSHOT_DIR, name) }),
      30000, 'the screenshot');
  };

  // Taps "Ok" of the pop-up on screen.
  async function tapOk() {
    await clickCell(boxColumn() + 17, boxRow() + 6);
    await waitFor(g => !popupShown(g), 'the message closed');
  }

  // Taps "Hint" until the hint names both elements to combine; the hint's two names.
  async function askHint() {
    for (let k = 0; k < 4; ++k) {
      await clickCell(hintButton() + 1, footer());
      const hinted = await waitFor(g => popupShown(g) && popupMessage(g) !== '', 'the hint');
      const message = popupMessage(hinted);
      await tapOk();
      const pair = message.match(/^Try (.+) with (.+)\.$/);
      if (pair && pair[2] !== 'something') return [pair[1], pair[2]];
    }
    throw new Error('no hint named two elements');
  }

  // A discovery by taps alone: the pair the hint names, each tapped in its category, then
  // "Combine" and "Ok". A long press on the way switches the slot.
  async function discoverByTaps(upright) {
    let grid = await waitFor(categoriesShown, 'the categories');
    const wanted = await askHint();
    const names = ['Energy', 'Fluid', 'Earth', 'Air', 'Minerals', 'Vegetation', 'Germs', 'Creatures'];
    let pressed = false;
    for (const name of names) {
      if (wanted.length === 0) break;
      grid = await waitFor(categoriesShown, 'the categories');
      const at = find(grid, name);
      if (!at) continue;
      await clickCell(at.column + 1, at.row);
      grid = await waitFor(categoryShown, `the ${name} category`);
      if (!pressed) {
        // A long press switches the active slot, as the right button does.
        const was = marker(grid);
        await longPress(placed.columns - 3, 1);
        grid = await waitFor(g => marker(g) === 3 - was, 'the slot switched by a long press');
        pressed = true;
      }
      for (let k = wanted.length - 1; k >= 0; --k) {
        const element = find(grid, wanted[k]);
        if (!element) continue;
        const was = marker(grid);
        await clickCell(element.column + 1, element.row);
        grid = await waitFor(g => marker(g) === 3 - was, `${wanted[k]} selected`);
        wanted.splice(k, 1);
        if (upright) await shoot('web-phone-category.png');
      }
      await clickCell(leftButton(), footer());  // "Return"
    }
    assert.deepEqual(wanted, [], 'elements the hint named that were not found in any category');
    await waitFor(categoriesShown, 'the categories');
    await clickCell(rightButton(), footer());  // "Combine"
    const told = await waitFor(g => popupShown(g) && popupMessage(g).startsWith('Combination resulted in '),
      'the discovery');
    assert.match(popupMessage(told), /Your game has been autosaved\.$/);
    await tapOk();
    found += 1;
    await waitFor(foundLine, `Found: ${found} after the message`);
  }

  for (const viewport of VIEWPORTS) {
    await t.test(`at ${label(viewport)}: placed, and taps or clicks, swipes or the wheel work`, async () => {
      // A change of touch or mobile reloads the page; the rest the canvas follows as it runs.
      await timeLimit(page.setViewport(viewport), STEP_MS, 'setting the viewport');
      touching = !!viewport.hasTouch;
      const view = await settle();
      assert.deepEqual(view, [viewport.width, viewport.height, viewport.deviceScaleFactor || 1]);
      let grid = await waitFor(foundLine, 'the categories screen');
      const layout = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        const d = document.documentElement;
        return { scroll: [d.scrollWidth, d.scrollHeight, scrollX, scrollY], box: [r.left, r.top, r.width, r.height] };
      });
      assert.deepEqual(layout.scroll, [viewport.width, viewport.height, 0, 0], 'the page scrolls');
      assert.deepEqual(layout.box, [0, 0, viewport.width, viewport.height]);
      assert.equal(grid.cells.filter(c => c[0] < 0).length, 0, grid.rows.join('\n'));
      assert.equal(grid.outside, 0, 'pixels lit around the grid');
      assert.deepEqual([grid.width, grid.height], [placed.columns, placed.rows]);
      // Never below one tileset pixel per CSS pixel: a whole number of device pixels >= DPR.
      assert.ok(placed.scale >= (viewport.deviceScaleFactor || 1), `scale ${placed.scale}`);
      if (placed.columns === COLUMNS && placed.rows === ROWS && placed.fits >= 1) {
        assert.equal(placed.scale, placed.fits);
      }
      const ratio = viewport.deviceScaleFactor || 1;
      figures.viewports[label(viewport)] = { grid: [placed.columns, placed.rows], scale: placed.scale,
        cssCell: [CELL_W * placed.scale / ratio, CELL_H * placed.scale / ratio],
        largestThatFits: placed.fits, buffer: [placed.bw, placed.bh], offset: [placed.x, placed.y] };

      // The first screen as a player holding a phone sideways or upright sees it.
      if (viewport.width === 844 && viewport.deviceScaleFactor === 3) await shoot('web-phone-landscape.png');
      const upright = viewport.width === 390 && viewport.deviceScaleFactor === 3;
      if (upright) await shoot('web-phone-upright.png');

      // A tap or click opens a category; "Return" and "Overview" answer at this placement too.
      const energy = find(grid, 'Energy');
      await clickCell(energy.column + 1, energy.row);
      grid = await waitFor(categoryShown, 'the Energy category');
      // Fire goes into the active slot and the marker moves on to the other, once: a second
      // click (the browser's own after a tap) would move it back.
      const was = marker(grid);
      assert.ok(was > 0, grid.rows.slice(0, 3).join('\n'));
      const fire = find(grid, 'Fire');
      await clickCell(fire.column + 1, fire.row);
      await waitFor(g => marker(g) === 3 - was, 'Fire selected by one click');
      await new Promise(resolve => setTimeout(resolve, 700));
      assert.equal(marker(await waitFor(() => true, 'the screen')), 3 - was, 'a second click');
      await clickCell(leftButton(), footer());
      await waitFor(categoriesShown, 'back to the categories');
      await clickCell(leftButton(), footer());
      const listedFire = g => text(g, 4, 3, 20) === 'Fire = Basic element';
      await waitFor(listedFire, 'the overview list');
      if (upright) await shoot('web-phone-overview.png');

      // One notch on: the list moves a page up, past its few entries; one back: they return.
      const listed = g => shows(g, 'Scroll the list');
      const emptied = g => listed(g) && g.rows.slice(4, placed.rows - 4).every(row => row.trim() === '');
      if (touching) await swipe(-0.3); else await turnWheel(-1);
      await waitFor(emptied, touching ? 'the list scrolled by a swipe up' : 'the list scrolled by the wheel');
      if (touching) await swipe(0.3); else await turnWheel(1);
      await waitFor(g => listed(g) && listedFire(g), 'the list scrolled back');

      await clickCell(rightButton(), footer());
      await waitFor(categoriesShown, 'the categories after the list');

      if (touching) await discoverByTaps(upright);

      // Pinched on the upright phone: the cells grow a step, the grid takes fewer of them, and
      // the zoom outlasts a reload; pinched back, the grid is as before.
      if (upright) {
        const before = placed;
        await pinch(true);
        await page.waitForFunction(() => Module.gloamZoom === 1, { timeout: 20000 });
        await settle();
        assert.equal(placed.floor, before.floor + 1);
        grid = await waitFor(foundLine, 'the grid zoomed in');
        assert.deepEqual([grid.width, grid.height], [placed.columns, placed.rows]);
        assert.ok(placed.columns < before.columns && placed.scale === before.scale + 1);
        figures.pinchedIn = { grid: [placed.columns, placed.rows], scale: placed.scale };
        await timeLimit(page.reload({ waitUntil: 'load' }), STEP_MS, 'reloading zoomed in');
        await settle();
        assert.equal(placed.floor, before.floor + 1, 'the zoom after a reload');
        await waitFor(foundLine, 'the zoomed grid after the reload');
        await pinch(false);
        await page.waitForFunction(() => Module.gloamZoom === 0, { timeout: 20000 });
        await settle();
        assert.deepEqual([placed.columns, placed.rows, placed.scale], [before.columns, before.rows, before.scale]);
        await waitFor(foundLine, 'the grid zoomed back out');
      }
    });
  }

  await t.test("'O' opens the overview list", async () => {
    await timeLimit(page.setViewport(VIEWPORTS[0]), STEP_MS, 'setting the viewport');
    touching = false;
    await settle();
    await press('o');
    const list = await waitFor(g => text(g, 1, 4, 37) === 'Scroll the list using the arrow keys.',
      'the overview list');
    assert.equal(text(list, 4, 3, 20), 'Fire = Basic element');
    assert.match(list.rows.join('\n'), /Magma = Fire \+ Stone|Magma = Stone \+ Fire/);
  });

  await t.test('Escape held ends the game and the page says so, its controls gone', async () => {
    assert.ok(await page.$eval('#controls', layer => layer.childElementCount) > 0);
    await page.keyboard.down('Escape');
    await new Promise(resolve => setTimeout(resolve, 400));
    await page.keyboard.up('Escape');
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: STEP_MS });
    assert.equal(await page.$eval('#message', m => m.textContent),
      'Gloamreach has ended. Reload the page to start it again.');
    assert.equal(await page.$eval('#controls', layer => layer.childElementCount), 0);
  });
});

test('the engine demo steps through its screens', async () => {
  await timeLimit(page.goto(`${origin}/demo.html`, { waitUntil: 'load' }), STEP_MS, 'loading the demo');
  await settle();
  const first = await waitFor(g => /\(1\/\d+\)/.test(g.rows[0]), 'the demo\'s first screen');
  const count = Number(first.rows[0].match(/\(1\/(\d+)\)/)[1]);
  assert.ok(count >= 5, `only ${count} screens`);
  for (let k = 2; k <= count; ++k) {
    await press('ArrowRight');
    const shown = await waitFor(g => g.rows[0].includes(`(${k}/${count})`),
      `demo screen ${k} of ${count}`);
    if (shown.rows[0].includes('Line input')) {
      // The prompt's own frame loop takes the typing and answers on Enter.
      await press('Enter');
      await new Promise(resolve => setTimeout(resolve, 300));
      await page.keyboard.type('Ada', { delay: 80 });
      await press('Enter');
      await waitFor(g => text(g, 8, 4, 11) === 'Hello, Ada!', 'the line-input prompt\'s answer');
    }
  }
  figures.demoScreens = count;
});

test('a browser without WebGL 2 gets a plain message', async () => {
  const bare = await browser.newPage();
  try {
    await bare.evaluateOnNewDocument(() => {
      const plain = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : plain.call(this, kind, ...rest);
      };
    });
    await timeLimit(bare.goto(`${origin}/index.html`, { waitUntil: 'load' }), STEP_MS, 'loading');
    const said = await bare.$eval('#message', m => (m.hidden ? '' : m.textContent));
    assert.match(said, /^Gloamreach needs WebGL 2, which this browser does not offer/);
    assert.equal(await bare.$eval('#canvas', c => c.hidden), true);
  } finally {
    await bare.close();
  }
});

test('without the browser store the message says the game was not saved', async () => {
  const shown = page;
  page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new Error('store refused'); };
    });
    await timeLimit(page.goto(`${origin}/index.html`, { waitUntil: 'load' }), STEP_MS, 'loading');
    await settle();
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 4 / 128', 'the first screen');
    await discoverMagma('Your game could not be saved: data/save.dat: the ' +
      'browser did not store it (store refused)');
  } finally {
    await page.close();
    page = shown;
  }
});

// A site of its own address (fresh storage, no service worker yet) that the test can take off
// the network.
test('installable, and after one visit the game and the painter run offline; a new build takes over', async () => {
  const shown = page;
  const offlineSite = await serve(path.resolve(site));
  const address = `http://127.0.0.1:${offlineSite.address().port}`;
  page = await browser.newPage();
  let navigations = 0;
  page.on('framenavigated', frame => { if (frame === page.mainFrame()) ++navigations; });
  const cacheNames = () => timeLimit(page.evaluate(() => caches.keys()), 20000, 'reading the caches');
  try {
    await page.setViewport(VIEWPORTS[0]);
    touching = false;
    await timeLimit(page.goto(`${address}/index.html`, { waitUntil: 'load' }), STEP_MS, 'the first visit');
    await settle();
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 4 / 128', 'the first screen');
    // The worker is active once it has kept the whole site.
    const worker = await timeLimit(page.evaluate(() => navigator.serviceWorker.ready.then(r => r.active.state)),
      STEP_MS, 'the service worker');
    assert.equal(worker, 'activated');
    const [kept] = await cacheNames();
    assert.match(kept, /^gloamreach-\d+\.\d+\.\d+-[0-9a-f]{12}$/);
    const session = await page.createCDPSession();
    const manifest = await timeLimit(session.send('Page.getAppManifest'), 20000, 'the manifest');
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await timeLimit(session.send('Page.getInstallabilityErrors'),
      20000, 'the installability check');
    assert.deepEqual(installabilityErrors, []);
    figures.cacheName = kept;

    // No network: the server drops every request and the page is offline.
    offlineSite.offline = true;
    await page.setOfflineMode(true);
    await timeLimit(page.reload({ waitUntil: 'load' }), STEP_MS, 'reloading offline');
    await settle();
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 4 / 128', 'the first screen offline');
    await discoverMagma('Your game has been autosaved.');
    await timeLimit(page.reload({ waitUntil: 'load' }), STEP_MS, 'reloading offline again');
    await settle();
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 5 / 128', 'the discovery kept offline');
    // The painter's page, never opened before, starts offline too: the first visit kept it.
    await timeLimit(page.goto(`${address}/paint.html`, { waitUntil: 'load' }), STEP_MS, 'the painter offline');
    await timeLimit(page.waitForFunction(() => document.title === 'untitled - Gloamreach paint',
      { timeout: STEP_MS }), STEP_MS + 1000, 'the painter running offline');
    await timeLimit(page.goto(`${address}/index.html`, { waitUntil: 'load' }), STEP_MS, 'back to the game');
    await settle();

    // Back online with a new build: its worker replaces the cache and the page runs it.
    offlineSite.offline = false;
    offlineSite.nextBuild = true;
    await page.setOfflineMode(false);
    navigations = 0;
    await timeLimit(page.reload({ waitUntil: 'load' }), STEP_MS, 'the visit after a new build');
    await timeLimit((async () => {
      while (navigations < 2) await new Promise(resolve => setTimeout(resolve, 200));
    })(), STEP_MS, 'the reload into the new build');
    await page.waitForFunction(() => document.readyState === 'complete', { timeout: STEP_MS });
    assert.deepEqual(await cacheNames(), [`${kept}-next`]);
    await settle();
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 5 / 128', 'the new build with the progress');
  } finally {
    await page.close();
    page = shown;
    offlineSite.close();
  }
});

