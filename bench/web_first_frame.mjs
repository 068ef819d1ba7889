// Times the first visible frame of the web game beside two floors, in one run and interleaved:
// the floor program (bench/web/floor.c: the same SDL2 build, a WebGL 2 context, one textured
// frame of a screen of text) and the plain page (bench/web/plain.html: the same picture on a 2D
// canvas from JavaScript). Each is opened cold (a new Chromium profile) and then warm (a reload in
// that profile, its service worker and HTTP cache in place), in headless Chromium with software
// WebGL, from a server on 127.0.0.1 that sends application/wasm and lets the browser cache.
//
// The first visible frame: the first animation frame at which the page's canvas (#canvas), not
// hidden, reads back with a pixel that is not black. A script put into every page before its own
// reads the canvas at every animation frame and notes performance.now() (milliseconds since the
// navigation began); the same script notes the loader's steps for the game's breakdown: the
// WebAssembly's compiling and instantiating, the runtime's start (Module.onRuntimeInitialized,
// just before main) and the service worker's registration and readiness; the fetches come from
// the browser's resource timings.
//
// Environment: GLOAM_PUPPETEER (folder whose node_modules holds puppeteer-core), GLOAM_SITE (the
// built site, default build-web/site), GLOAM_BENCH_SITE (floor.html, floor.js, floor.wasm,
// plain.html; default build-web/bench), GLOAM_CHROMIUM, RUNS (rounds, default 7), GLOAM_JSON (a
// file for every sample as JSON), GLOAM_VARIANTS (other builds of the site measured in the same
// rounds as the game, to weigh a change: "name=folder name=folder ...").
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.env.GLOAM_SITE || path.join(root, 'build-web/site'));
const benchSite = path.resolve(process.env.GLOAM_BENCH_SITE || path.join(root, 'build-web/bench'));
const chromium = process.env.GLOAM_CHROMIUM || '/usr/bin/chromium';
const runs = Number(process.env.RUNS || 7);
const require = createRequire(path.join(process.env.GLOAM_PUPPETEER || root, 'node_modules', '.'));
const puppeteer = require('puppeteer-core');
const STEP_MS = 60000;
const VIEWPORT = { width: 1366, height: 657 };

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.css': 'text/css', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

function timeLimit(promise, ms, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// /game/ is the site, /bench/ the floors. Files carry a validator and may be kept an hour, as a
// static host would send them; a reload asks again for the page alone.
function serve(folders) {
  return new Promise(resolve => {
    const server = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      const [, top, rest] = name.match(/^\/([^/]+)\/(.*)$/) || [];
      const folder = folders[top];
      let file = folder && path.join(folder, path.normalize('/' + (rest || 'index.html')));
      if (folder && rest === '') file = path.join(folder, 'index.html');
      if (!folder || !file.startsWith(folder) || !fs.existsSync(file) ||
          fs.statSync(file).isDirectory()) {
        response.writeHead(404).end();
        return;
      }
      const stat = fs.statSync(file);
      const tag = `"${stat.size}-${stat.mtimeMs}"`;
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'max-age=3600', ETag: tag };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, headers);
      fs.createReadStream(file).pipe(response);
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// Put into every page before its own scripts.
function watch() {
  const t = {};
  window.gloamTimes = t;
  const mark = (name) => { if (t[name] === undefined) t[name] = performance.now(); };
  for (const name of ['instantiateStreaming', 'instantiate', 'compileStreaming', 'compile']) {
    const original = WebAssembly[name];
    if (!original) continue;
    WebAssembly[name] = function (...args) {
      mark('wasmStart');
      mark(name + 'Used');
      return original.apply(this, args).then(result => { t.wasmEnd = performance.now(); return result; });
    };
  }
  // The loader's own steps: the runtime is up just before main runs.
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(value) {
      module = value;
      const ready = value.onRuntimeInitialized;
      value.onRuntimeInitialized = function (...args) {
        mark('runtimeReady');
        if (ready) return ready.apply(this, args);
      };
    },
  });
  if (navigator.serviceWorker) {
    const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
    navigator.serviceWorker.register = function (...args) {
      mark('workerRegister');
      navigator.serviceWorker.ready.then(() => mark('workerReady'));
      return register(...args);
    };
  }
  const probe = document.createElement('canvas');
  probe.width = 64;
  probe.height = 32;
  const reader = probe.getContext('2d', { willReadFrequently: true });
  function look() {
    const canvas = document.getElementById('canvas');
    if (canvas && !canvas.hidden && canvas.width > 0 && canvas.height > 0) {
      reader.clearRect(0, 0, probe.width, probe.height);
      reader.drawImage(canvas, 0, 0, probe.width, probe.height);
      const pixels = reader.getImageData(0, 0, probe.width, probe.height).data;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] > 8 || pixels[i + 1] > 8 || pixels[i + 2] > 8) {
          mark('firstFrame');
          return;
        }
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
}

async function firstFrame(page) {
  await timeLimit(page.waitForFunction('window.gloamTimes && window.gloamTimes.firstFrame',
    { polling: 50, timeout: STEP_MS }), STEP_MS + 1000, 'the first frame');
  return page.evaluate(() => {
    const resources = {};
    for (const entry of performance.getEntriesByType('resource')) {
      const name = entry.name.replace(/^.*\//, '');
      if (resources[name]) continue;
      resources[name] = { start: entry.startTime, end: entry.responseEnd,
        worker: entry.workerStart, size: entry.transferSize };
    }
    const navigation = performance.getEntriesByType('navigation')[0];
    return { ...window.gloamTimes, resources,
      pageEnd: navigation ? navigation.responseEnd : 0 };
  });
}

async function measure(origin, what, url) {
  const browser = await timeLimit(puppeteer.launch({
    executablePath: chromium, headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-first-frame-')),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-first-run', '--disable-gpu-sandbox'],
    protocolTimeout: STEP_MS,
  }), STEP_MS, 'starting Chromium');
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(watch);
    await timeLimit(page.goto(origin + url, { waitUntil: 'domcontentloaded' }), STEP_MS, `opening ${what}`);
    const cold = await firstFrame(page);
    // The service worker done (the game) and the caches written before the second visit.
    if (what !== 'floor' && what !== 'plain') {
      await timeLimit(page.waitForFunction('navigator.serviceWorker.controller',
        { polling: 100, timeout: STEP_MS }), STEP_MS + 1000, 'the service worker');
    }
    await new Promise(resolve => setTimeout(resolve, 1500));
    await timeLimit(page.reload({ waitUntil: 'domcontentloaded' }), STEP_MS, `reloading ${what}`);
    const warm = await firstFrame(page);
    return { cold, warm };
  } finally {
    await browser.close().catch(() => {});
  }
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = value => value === undefined || Number.isNaN(value) ? '-' : Math.round(value).toString();

// The game's start in parts, each from its own start to its own end (the fetches and the
// compiling run beside the rest, so the shares add up to more than the whole).
export function breakdown(t) {
  const r = name => t.resources[name] || {};
  const loader = r('gloamreach.js'), wasm = r('gloamreach.wasm'), data = r('gloamreach.data');
  const span = (from, to) => [from, to];
  const parts = [
    ['the page, its style and scripts (navigation to page.js fetched)', span(0, r('page.js').end)],
    ['loader fetch (gloamreach.js)', span(loader.start, loader.end)],
    ['WebAssembly fetch (gloamreach.wasm)', span(wasm.start, wasm.end)],
    ['data fetch (gloamreach.data)', span(data.start, data.end)],
    ['WebAssembly compile and instantiate', span(t.wasmStart, t.wasmEnd)],
    ['runtime start up to main', span(Math.max(t.wasmEnd, loader.end), t.runtimeReady)],
    ['main to the first frame', span(t.runtimeReady, t.firstFrame)],
    ['service worker: registered to ready', span(t.workerRegister, t.workerReady)],
  ];
  return { parts, total: t.firstFrame };
}

async function main() {
  const folders = { game: site, bench: benchSite };
  const targets = [['game', '/game/'], ['floor', '/bench/floor.html'], ['plain', '/bench/plain.html']];
  for (const variant of (process.env.GLOAM_VARIANTS || '').split(/\s+/).filter(Boolean)) {
    const [name, folder] = variant.split('=');
    folders[name] = path.resolve(folder);
    targets.push([name, `/${name}/`]);
  }
  const games = targets.map(([what]) => what).filter(what => what !== 'floor' && what !== 'plain');
  const server = await serve(folders);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const samples = Object.fromEntries(targets.map(([what]) => [what, []]));
  const load = () => os.loadavg().map(v => v.toFixed(2)).join(' ');
  const loadBefore = load();
  try {
    for (let round = 0; round < runs; ++round) {
      // Each round in another order, so no one of them always follows the same one.
      const order = targets.map((_, i) => targets[(i + round) % targets.length]);
      for (const [what, url] of order) {
        const sample = await measure(origin, what, url);
        samples[what].push(sample);
        process.stderr.write(`round ${round + 1} ${what}: cold ${ms(sample.cold.firstFrame)} ` +
          `warm ${ms(sample.warm.firstFrame)}\n`);
      }
    }
  } finally {
    server.close();
  }
  if (process.env.GLOAM_JSON) fs.writeFileSync(process.env.GLOAM_JSON, JSON.stringify(samples, null, 1));

  const figure = (what, when) => median(samples[what].map(s => s[when].firstFrame));
  const range = (what, when) => {
    const v = samples[what].map(s => s[when].firstFrame);
    return `${ms(Math.min(...v))} to ${ms(Math.max(...v))}`;
  };
  console.log(`First visible frame, ms from navigation (medians of ${runs}; range)\n`);
  console.log('| Page | cold | warm | cold / floor | warm / floor |');
  console.log('|---|---|---|---|---|');
  for (const [what] of targets) {
    console.log(`| ${what} | ${ms(figure(what, 'cold'))} (${range(what, 'cold')}) | ` +
      `${ms(figure(what, 'warm'))} (${range(what, 'warm')}) | ` +
      `${(figure(what, 'cold') / figure('floor', 'cold')).toFixed(2)} | ` +
      `${(figure(what, 'warm') / figure('floor', 'warm')).toFixed(2)} |`);
  }
  for (const game of games) for (const when of ['cold', 'warm']) {
    const all = samples[game].map(s => breakdown(s[when]));
    const total = median(all.map(p => p.total));
    console.log(`\nThe ${game} ${when}: its parts, medians (ms from navigation; share of the ` +
      `median first frame, ${ms(total)} ms)\n`);
    console.log('| Part | from | to | ms | share |');
    console.log('|---|---|---|---|---|');
    all[0].parts.forEach(([name], i) => {
      const from = median(all.map(p => p.parts[i][1][0]));
      const to = median(all.map(p => p.parts[i][1][1]));
      const length = median(all.map(p => p.parts[i][1][1] - p.parts[i][1][0]));
      console.log(`| ${name} | ${ms(from)} | ${ms(to)} | ${ms(length)} | ` +
        `${Number.isNaN(length) ? '-' : (100 * length / total).toFixed(0) + ' %'} |`);
    });
  }
  console.log(`\nLoad average (1, 5, 15 min): ${loadBefore} at the start, ${load()} at the end.`);
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
