// The browser compiles WebAssembly while it downloads, and keeps the compiled code for the next
// visit, only when it arrives as application/wasm; otherwise the loader falls back to fetching
// it whole first. Both ways the site reaches a browser send that type: the server script
// (scripts/serve-web.sh) and the service worker, which keeps the type right even behind a host
// that calls the file something else.
//
// Environment: as browser.test.mjs (GLOAM_PUPPETEER, GLOAM_SITE, GLOAM_CHROMIUM).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchChromium, serve, timeLimit } from './site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.env.GLOAM_SITE || path.join(root, 'build-web/site'));
const chromium = process.env.GLOAM_CHROMIUM || '/usr/bin/chromium';
const require = createRequire(path.join(process.env.GLOAM_PUPPETEER || root, 'node_modules', '.'));
const puppeteer = require('puppeteer-core');
const STEP_MS = 90000;
const modules = fs.readdirSync(site).filter(name => name.endsWith('.wasm'));

function freePort() {
  return new Promise(resolve => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function head(url) {
  return new Promise((resolve, reject) => {
    http.request(url, { method: 'HEAD' }, response => {
      response.resume();
      resolve(response);
    }).on('error', reject).end();
  });
}

test('the server script sends every module as application/wasm', async () => {
  assert.ok(modules.length >= 3, `modules in the site: ${modules}`);
  const port = await freePort();
  const server = spawn('bash', [path.join(root, 'scripts/serve-web.sh')],
    { env: { ...process.env, PORT: String(port) }, stdio: 'ignore' });
  try {
    const answer = async name => {
      for (;;) {
        try {
          return await head(`http://127.0.0.1:${port}/${name}`);
        } catch {
          await new Promise(resolve => setTimeout(resolve, 100));  // not listening yet
        }
      }
    };
    for (const name of modules) {
      const response = await timeLimit(answer(name), 20000, `serve-web.sh sending ${name}`);
      assert.equal(response.statusCode, 200, name);
      assert.equal(response.headers['content-type'], 'application/wasm', name);
    }
  } finally {
    server.kill();
  }
});

test('the service worker gives every module as application/wasm, offline, from a host that did not', async () => {
  const host = await serve(site);
  host.types = { '.wasm': 'application/octet-stream' };
  const browser = await launchChromium(puppeteer, chromium, STEP_MS);
  try {
    const page = await browser.newPage();
    await timeLimit(page.goto(`http://127.0.0.1:${host.address().port}/index.html`,
      { waitUntil: 'load' }), STEP_MS, 'the first visit');
    await timeLimit(page.waitForFunction(() => navigator.serviceWorker.controller,
      { polling: 100, timeout: STEP_MS }), STEP_MS + 1000, 'the service worker taking over');
    host.offline = true;
    await page.setOfflineMode(true);
    const kept = await timeLimit(page.evaluate(async names => Promise.all(names.map(async name => {
      const response = await fetch(name);
      const type = response.headers.get('Content-Type');
      // The browser's own check: streaming compilation refuses any other type.
      await WebAssembly.compileStreaming(response);
      return [name, type];
    })), modules), STEP_MS, 'fetching the modules offline');
    assert.deepEqual(kept, modules.map(name => [name, 'application/wasm']));
  } finally {
    await browser.close();
    host.close();
  }
});
