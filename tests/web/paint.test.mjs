// The painter in a real browser (Debian's Chromium, headless, driven by puppeteer-core with real
// mouse and keyboard input), read back from its canvas as cells with decode_screen as the game's
// browser test does. A drawing survives a reload through the autosave in the page's IndexedDB
// store; an export leaves as a download that the engine's own reader (read_cellmap) reads back;
// a file opens from the browser's file picker. Every step has a time limit.
//
// Environment: GLOAM_PUPPETEER (folder whose node_modules holds puppeteer-core), and optionally
// GLOAM_SITE, GLOAM_DECODE, GLOAM_READ_CELLMAP, GLOAM_CHROMIUM.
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
const site = path.resolve(process.env.GLOAM_SITE || path.join(root, 'build-web/site'));
const decoder = process.env.GLOAM_DECODE || path.join(root, 'build/bin/decode_screen');
const reader = process.env.GLOAM_READ_CELLMAP || path.join(root, 'build/bin/read_cellmap');
const chromium = process.env.GLOAM_CHROMIUM || '/usr/bin/chromium';
const require = createRequire(path.join(process.env.GLOAM_PUPPETEER || root, 'node_modules', '.'));
const puppeteer = require('puppeteer-core');

const STEP_MS = 90000;
const COLUMNS = 96, ROWS = 40, CELL_W = 6, CELL_H = 12, SCALE = 2;
const VIEW_Y = 1;  // the canvas's first row on the screen
// 1152 x 960 page pixels: the painter's grid at scale 2, filling the viewport exactly.
const VIEWPORT = { width: COLUMNS * CELL_W * SCALE, height: ROWS * CELL_H * SCALE };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-paint-web-'));
const downloads = path.join(work, 'downloads');
let server, origin, browser, page, shots = 0;

// The canvas as rows of text and cells [glyph, fg, bg]; null before there is a picture.
async function screen() {
  const url = await timeLimit(page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return canvas && !canvas.hidden && canvas.width > 300 ? canvas.toDataURL('image/png') : '';
  }), 20000, 'reading the canvas');
  if (!url) return null;
  const file = path.join(work, `shot${shots++ % 4}.png`);
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const out = execFileSync(decoder, ['--at', '0', '0', String(COLUMNS), String(ROWS),
    path.join(root, 'data/image/curses.png'), path.join(root, 'data/image/pallet.png'),
    String(SCALE), file], { timeout: 30000 });
  const grid = JSON.parse(out.toString());
  return grid.width ? grid : null;
}

async function waitFor(wanted, what, ms = STEP_MS) {
  const end = Date.now() + ms;
  let last = null;
  for (;;) {
    last = await screen();
    if (last && wanted(last)) return last;
    if (Date.now() > end) {
      const seen = last ? last.rows.join('\n') : '(no picture yet)';
      throw new Error(`${what}: not seen within ${ms} ms. Last screen:\n${seen}`);
    }
    await new Promise(resolve => setTimeout(resolve, 150));
  }
}
const shows = text => g => g.rows.some(row => row.includes(text));

async function pointAt(column, row) {
  return { x: (column + 0.5) * CELL_W * SCALE, y: (row + 0.5) * CELL_H * SCALE };
}
async function clickCell(column, row) {
  const at = await pointAt(column, row);
  await page.mouse.move(at.x, at.y);
  await new Promise(resolve => setTimeout(resolve, 60));
  await page.mouse.down();
  await new Promise(resolve => setTimeout(resolve, 250));
  await page.mouse.up();
  await new Promise(resolve => setTimeout(resolve, 150));
}
async function dragCells(x0, y0, x1, y1) {
  const from = await pointAt(x0, y0), to = await pointAt(x1, y1);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await new Promise(resolve => setTimeout(resolve, 200));
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await new Promise(resolve => setTimeout(resolve, 200));
  await page.mouse.up();
  await new Promise(resolve => setTimeout(resolve, 150));
}
async function press(key) {
  await page.keyboard.press(key, { delay: 120 });
}
async function chord(modifier, key) {
  await page.keyboard.down(modifier);
  await press(key);
  await page.keyboard.up(modifier);
}
async function type(text) {
  await page.keyboard.type(text, { delay: 80 });
}

before(async () => {
  fs.mkdirSync(downloads);
  server = await serve(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium(puppeteer, chromium, STEP_MS, ['--window-size=1280,1100']);
  page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  page.setDefaultTimeout(STEP_MS);
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
});

after(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the painter in the browser', async t => {
  await t.test('draws, and the drawing comes back after a reload', async () => {
    await timeLimit(page.goto(`${origin}/paint.html`, { waitUntil: 'load' }), STEP_MS, 'loading');
    await waitFor(shows('Gloamreach paint'), 'the painter');
    assert.equal(await page.title(), 'untitled - Gloamreach paint');
    await dragCells(2, VIEW_Y + 2, 9, VIEW_Y + 2);
    await press('t');
    await clickCell(2, VIEW_Y + 4);
    await type('Web');
    await press('Escape');
    await waitFor(g => g.rows[VIEW_Y + 4].startsWith('  Web'), 'the typed text');
    assert.equal(await page.title(), '*untitled - Gloamreach paint');
    await new Promise(resolve => setTimeout(resolve, 4000));  // the autosave's delay, and more
    await timeLimit(page.reload({ waitUntil: 'load' }), STEP_MS, 'reloading');
    await waitFor(shows('Recover the drawing?'), 'the offer of the kept drawing');
    await press('Enter');
    const back = await waitFor(g => g.rows[VIEW_Y + 4].startsWith('  Web'), 'the drawing back');
    // A full block in colour 0 reads as a cell of colour 0.
    assert.equal(back.cells[(VIEW_Y + 2) * COLUMNS + 5][2], 0);
  });

  await t.test('an export is a download the engine reads back', async () => {
    await chord('Control', 'e');
    await waitFor(shows('Export to'), 'the export prompt');
    await type('web.vxtr');
    await press('Enter');
    const file = path.join(downloads, 'web.vxtr');
    const end = Date.now() + STEP_MS;
    while (!fs.existsSync(file) && Date.now() < end) await new Promise(r => setTimeout(r, 200));
    assert.ok(fs.existsSync(file), 'the download arrived');
    const grid = JSON.parse(execFileSync(reader, [file], { timeout: 30000 }).toString());
    assert.deepEqual([grid.width, grid.height], [80, 25]);
    const at = (x, y) => grid.cells[y * grid.width + x];
    assert.deepEqual([at(2, 4), at(3, 4), at(4, 4)], [[87, 0, 7], [101, 0, 7], [98, 0, 7]]);
    assert.deepEqual(at(5, 2), [219, 0, 7]);
    assert.deepEqual(at(5, 3), [0, 0, 7]);
  });

  await t.test('a file opens from the browser\'s file picker', async () => {
    const picked = path.join(work, 'picked.vxtr');
    fs.copyFileSync(path.join(downloads, 'web.vxtr'), picked);
    await chord('Control', 'n');  // unsaved: asked first
    await waitFor(shows('Start a new canvas'), 'the question');
    await press('Enter');
    await waitFor(shows('New canvas, width x height:'), 'the size prompt');
    await type('30x10');
    await press('Enter');
    await waitFor(shows('untitled  30 x 10'), 'the new canvas');
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: STEP_MS }),
      chord('Control', 'o')]);
    await chooser.accept([picked]);
    const opened = await waitFor(shows('picked.vxtr  80 x 25'), 'the picked file');
    assert.ok(opened.rows[VIEW_Y + 4].startsWith('  Web'));
  });
});
