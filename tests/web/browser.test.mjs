// The game and the engine demo in a real browser: Debian's Chromium, headless, drawing WebGL
// with SwiftShader, driven by puppeteer-core with real mouse and keyboard input. The test serves
// the site (build-web/site) on 127.0.0.1 itself and reads the page's canvas back as pictures,
// which decode_screen turns into cells with the game's tileset and palette, exactly as the
// desktop tests read the game's window. Every step has a time limit.
//
// Environment: GLOAM_PUPPETEER (folder whose node_modules holds puppeteer-core), and optionally
// GLOAM_SITE, GLOAM_DECODE (the decode_screen program), GLOAM_CHROMIUM, GLOAM_WEB_REPORT (a file
// that receives the measured figures as JSON).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.GLOAM_SITE || path.join(root, 'build-web/site');
const decoder = process.env.GLOAM_DECODE || path.join(root, 'build/bin/decode_screen');
const chromium = process.env.GLOAM_CHROMIUM || '/usr/bin/chromium';
const require = createRequire(path.join(process.env.GLOAM_PUPPETEER || root, 'node_modules', '.'));
const puppeteer = require('puppeteer-core');

const STEP_MS = 90000;  // a step on a busy two-core machine, loading included
const COLUMNS = 96, ROWS = 40, FOOTER = ROWS - 2, SCALE = 2, CELL_W = 6 * SCALE, CELL_H = 12 * SCALE;
const BOX_COLUMN = COLUMNS / 2 - 19, BOX_ROW = ROWS / 2 - 4;
const entryColumn = i => (i % 5) * 16 + 4;
const entryRow = i => (Math.floor(i / 5) + 1) * 4 + 1;

const figures = {};
const pictures = fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-web-'));
let server, origin, browser, page, shots = 0;

function timeLimit(promise, ms, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.data': 'application/octet-stream' };

function serve(folder) {
  return new Promise(resolve => {
    const s = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
      if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store' });
      fs.createReadStream(file).pipe(response);
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

// The canvas as cells: {width, height, rows: [text], cells: [[glyph, fg, bg]]}.
async function screen() {
  const url = await timeLimit(page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas && !canvas.hidden && canvas.width > 300 ? canvas.toDataURL('image/png') : '';
  }), 20000, 'reading the canvas');
  if (!url) return null;
  const file = path.join(pictures, `shot${shots++ % 4}.png`);
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const out = execFileSync(decoder, [path.join(root, 'data/image/curses.png'),
    path.join(root, 'data/image/pallet.png'), String(SCALE), file], { timeout: 30000 });
  return JSON.parse(out.toString());
}

const text = (grid, row, column = 0, length = undefined) =>
  grid.rows[row].substr(column, length);
const cell = (grid, x, y) => grid.cells[y * grid.width + x];
const popupMessage = grid => {
  const lines = [];
  for (let row = BOX_ROW + 1; row <= BOX_ROW + 5; ++row) {
    const line = text(grid, row, BOX_COLUMN + 1, 36).trim();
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

async function clickCell(column, row, button = 'left') {
  const box = await page.$eval('#canvas', c => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  await page.mouse.move(box.x + column * CELL_W + CELL_W / 2, box.y + row * CELL_H + CELL_H / 2);
  await new Promise(resolve => setTimeout(resolve, 60));
  await page.mouse.down({ button });
  await new Promise(resolve => setTimeout(resolve, 250));  // several frames, also when busy
  await page.mouse.up({ button });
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
  browser = await timeLimit(puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-chromium-')),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--window-size=1280,1100', '--no-first-run', '--disable-gpu-sandbox'],
    protocolTimeout: STEP_MS,
  }), 60000, 'starting Chromium');
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1100 });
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
    const grid = await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 4 / 128', 'the first screen');
    figures.firstFrameMs = Date.now() - start;
    assert.equal(await page.title(), 'Gloamreach');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    // The configured size at the configured scale, one canvas pixel to one page pixel.
    const size = await page.$eval('#canvas', c => {
      const r = c.getBoundingClientRect();
      return [c.width, c.height, r.width, r.height];
    });
    assert.deepEqual(size, [COLUMNS * CELL_W, ROWS * CELL_H, COLUMNS * CELL_W, ROWS * CELL_H]);
    assert.deepEqual([grid.width, grid.height], [COLUMNS, ROWS]);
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

  await t.test("'O' opens the overview list", async () => {
    await press('o');
    const list = await waitFor(g => text(g, 1, 4, 37) === 'Scroll the list using the arrow keys.',
      'the overview list');
    assert.equal(text(list, 4, 3, 20), 'Fire = Basic element');
    assert.match(list.rows.join('\n'), /Magma = Fire \+ Stone|Magma = Stone \+ Fire/);
  });

  await t.test('Escape held ends the game and the page says so', async () => {
    await page.keyboard.down('Escape');
    await new Promise(resolve => setTimeout(resolve, 400));
    await page.keyboard.up('Escape');
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: STEP_MS });
    assert.equal(await page.$eval('#message', m => m.textContent),
      'Gloamreach has ended. Reload the page to start it again.');
  });
});

test('the engine demo steps through its screens', async () => {
  await timeLimit(page.goto(`${origin}/demo.html`, { waitUntil: 'load' }), STEP_MS, 'loading the demo');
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
    await waitFor(g => text(g, FOOTER, 4, 14) === 'Found: 4 / 128', 'the first screen');
    await discoverMagma('Your game could not be saved: data/save.dat: the ' +
      'browser did not store it (store refused)');
  } finally {
    await page.close();
    page = shown;
  }
});
