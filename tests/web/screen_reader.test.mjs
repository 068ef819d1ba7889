// The game as a screen reader gets it: Debian's Chromium, headless, driven by puppeteer-core,
// the page read from Chromium's accessibility tree (puppeteer's accessibility snapshot and its
// aria/ queries) and played through it: by activating the mirrored buttons alone, as a screen
// reader's double tap does, and by Tab and Enter alone. Each game starts in a browser context of
// its own, so with no progress. Every step has a time limit.
//
// Environment: GLOAM_PUPPETEER (folder whose node_modules holds puppeteer-core), and optionally
// GLOAM_SITE and GLOAM_CHROMIUM. The trees of the categories screen and of a message are printed.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve, timeLimit } from './site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.env.GLOAM_SITE || path.join(root, 'build-web/site'));
const chromium = process.env.GLOAM_CHROMIUM || '/usr/bin/chromium';
const require = createRequire(path.join(process.env.GLOAM_PUPPETEER || root, 'node_modules', '.'));
const puppeteer = require('puppeteer-core');

const STEP_MS = 90000;
const VIEWPORT = { width: 1366, height: 657 };
const GRID = { x: 395, y: 88, cellw: 6, cellh: 12 };  // the grid at scale 1 in that viewport
const NAME_COLOUR = [230, 215, 160];  // palette colour 8: names, and the focus bar under them
const MAGMA = 'Combination resulted in Magma (Fluid). Your game has been autosaved.';

let server, origin, browser;

// ---------------------------------------------------------------------------------------------
// The accessibility tree.

const snapshot = page => timeLimit(page.accessibility.snapshot(), 20000, 'the accessibility tree');

function nodes(node, out = []) {
  if (!node) return out;
  out.push(node);
  (node.children || []).forEach(child => nodes(child, out));
  return out;
}

// The tree as a screen reader walks it: role, name, what it says besides, and the focus.
function printed(node, depth = 0) {
  let line = `${'  '.repeat(depth)}${node.role} "${node.name || ''}"`;
  if (node.description) line += ` description="${node.description}"`;
  if (node.focused) line += ' [focused]';
  return [line, ...(node.children || []).map(child => printed(child, depth + 1))].join('\n');
}

const named = (tree, role, name) =>
  nodes(tree).some(n => n.role === role && (name instanceof RegExp ? name.test(n.name) : n.name === name));

// Waits until the tree holds a node of `role` called `name` (a string or a pattern).
async function waitForNode(page, role, name, what = `${role} "${name}"`) {
  const end = Date.now() + STEP_MS;
  for (;;) {
    const tree = await snapshot(page);
    if (named(tree, role, name)) return tree;
    if (Date.now() > end) throw new Error(`${what}: not in the tree within ${STEP_MS} ms:\n${printed(tree)}`);
    await new Promise(resolve => setTimeout(resolve, 150));
  }
}

async function focusedName(page) {
  const focused = nodes(await snapshot(page)).find(n => n.focused);
  return focused ? focused.name : '';
}

async function waitForFocus(page, name) {
  const end = Date.now() + STEP_MS;
  for (;;) {
    const now = await focusedName(page);
    if (now === name) return;
    if (Date.now() > end) throw new Error(`the focus on "${name}": it stayed on "${now}"`);
    await new Promise(resolve => setTimeout(resolve, 150));
  }
}

// A screen reader's activation of the button called `name`: the element's own click, with no
// pointer over the canvas.
async function activate(page, name) {
  const button = await page.waitForSelector(`aria/${name}[role="button"]`, { timeout: STEP_MS });
  await timeLimit(button.evaluate(b => b.click()), 20000, `activating ${name}`);
  await button.dispose();
}

async function press(page, key) {
  await page.keyboard.press(key, { delay: 120 });
}

// Tab until the button called `name` has the browser's focus.
async function tabTo(page, name) {
  for (let k = 0; k < 20; ++k) {
    if ((await focusedName(page)) === name) return;
    await press(page, 'Tab');
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  throw new Error(`Tab did not reach "${name}"`);
}

// The colour the canvas shows in the blank cell between the focused button's glyph and its name
// (an entry's second cell): the name's colour when the drawn focus is on it, else black.
async function secondCellColour(page, name) {
  return timeLimit(page.evaluate(name => {
    const button = [...document.querySelectorAll('#controls button')].find(b => b.textContent === name);
    const canvas = document.getElementById('canvas');
    const r = button.getBoundingClientRect(), c = canvas.getBoundingClientRect();
    const cells = name.length + 2;
    const x = Math.floor((r.left - c.left + r.width / cells * 1.5) * canvas.width / c.width);
    const y = Math.floor((r.top - c.top + r.height / 2) * canvas.height / c.height);
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return [...context.getImageData(x, y, 1, 1).data.slice(0, 3)];
  }, name), 20000, 'reading the canvas');
}

async function newGame() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(STEP_MS);
  await page.setViewport(VIEWPORT);
  await timeLimit(page.goto(`${origin}/index.html`, { waitUntil: 'load' }), STEP_MS, 'loading the page');
  await waitForNode(page, 'StaticText', 'Found: 4 / 128');
  return { page, close: () => context.close() };
}

before(async () => {
  server = await serve(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium(puppeteer, chromium, STEP_MS);
});

after(async () => {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
});

test('a screen reader reads the screens and plays by activating buttons', async t => {
  const { page, close } = await newGame();
  try {
    await t.test('the categories are named buttons, the count and the slots text', async () => {
      const tree = await snapshot(page);
      console.log(`The categories screen:\n${printed(tree)}`);
      for (const name of ['Energy', 'Fluid', 'Earth', 'Air', 'Hint', 'Overview', 'Combine']) {
        assert.ok(named(tree, 'button', name), `button ${name}`);
      }
      assert.ok(named(tree, 'StaticText', 'first slot: empty, active'));
      assert.ok(named(tree, 'StaticText', 'second slot: empty'));
      // The canvas keeps the keys until Tab moves on.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    });

    await t.test('each button lies over the cells where it is drawn, unseen', async () => {
      const box = await page.$eval('aria/Energy[role="button"]', b => {
        const r = b.getBoundingClientRect();
        const style = getComputedStyle(b.parentElement);
        return [r.left, r.top, r.width, r.height, style.opacity, style.pointerEvents];
      });
      assert.deepEqual(box, [GRID.x + 4 * GRID.cellw, GRID.y + 5 * GRID.cellh, 8 * GRID.cellw,
        GRID.cellh, '0', 'none']);
    });

    await t.test('the elements are named buttons, and a discovery is read out', async () => {
      await activate(page, 'Energy');
      await waitForNode(page, 'button', 'Fire');
      await activate(page, 'Fire');
      await waitForNode(page, 'StaticText', 'first slot: Fire');
      await activate(page, 'Return');
      await waitForNode(page, 'button', 'Earth');
      await activate(page, 'Earth');
      await waitForNode(page, 'button', 'Stone');
      await activate(page, 'Stone');
      await waitForNode(page, 'StaticText', 'second slot: Stone');
      await activate(page, 'Combine');
      const message = await waitForNode(page, 'alertdialog', MAGMA, 'the message');
      console.log(`A message:\n${printed(message)}`);
      assert.ok(named(message, 'StaticText', MAGMA));
      await waitForFocus(page, 'Ok');
      assert.equal(await page.$eval('#announce', a => a.textContent), MAGMA);
      await activate(page, 'Ok');
      const after = await waitForNode(page, 'StaticText', 'Found: 5 / 128');
      assert.ok(!named(after, 'alertdialog', /./));
    });
  } finally {
    await close();
  }
});

test('the same discovery with Tab and Enter alone, the drawn focus following', async () => {
  const { page, close } = await newGame();
  try {
    await press(page, 'Tab');
    await waitForFocus(page, 'Energy');
    assert.deepEqual(await secondCellColour(page, 'Energy'), NAME_COLOUR, 'the drawn focus on Energy');
    assert.deepEqual(await secondCellColour(page, 'Fluid'), [0, 0, 0]);
    await press(page, 'Enter');
    await waitForFocus(page, 'Fire');  // the first element of the category just opened
    await press(page, 'Enter');
    await waitForNode(page, 'StaticText', 'first slot: Fire');
    await tabTo(page, 'Return');
    await press(page, 'Enter');
    await waitForNode(page, 'button', 'Earth');
    await tabTo(page, 'Earth');
    assert.deepEqual(await secondCellColour(page, 'Earth'), NAME_COLOUR, 'the drawn focus on Earth');
    await press(page, 'Enter');
    await waitForFocus(page, 'Stone');
    await press(page, 'Enter');
    await waitForNode(page, 'StaticText', 'second slot: Stone');
    await tabTo(page, 'Combine');
    await press(page, 'Enter');
    await waitForNode(page, 'alertdialog', MAGMA, 'the message');
    await waitForFocus(page, 'Ok');
    await press(page, 'Enter');
    await waitForNode(page, 'StaticText', 'Found: 5 / 128');
    await waitForFocus(page, 'Combine');  // back where it was before the message
  } finally {
    await close();
  }
});

test("the hint's text is read", async () => {
  const { page, close } = await newGame();
  try {
    // By its button, activated.
    await activate(page, 'Hint');
    let hint = await waitForNode(page, 'alertdialog', 'Hint', 'the hint');
    assert.ok(named(hint, 'StaticText', 'Something new can be made from an element of Energy.'),
      printed(hint));
    await waitForFocus(page, 'Ok');
    await activate(page, 'Ok');
    await waitForNode(page, 'button', 'Hint');
    // H, pressed on a mirrored button, goes on to the game; the focus comes back after.
    await press(page, 'Tab');
    await waitForFocus(page, 'Energy');
    await press(page, 'h');
    hint = await waitForNode(page, 'alertdialog', 'Hint', 'the second hint');
    assert.ok(named(hint, 'StaticText', 'Try Fire with something.'), printed(hint));
    await waitForFocus(page, 'Ok');
    await press(page, 'Enter');
    await waitForFocus(page, 'Energy');
  } finally {
    await close();
  }
});
