// What the browser tests share: a time limit for every step, the built site served on
// 127.0.0.1, and Debian's Chromium started headless with software WebGL.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export function timeLimit(promise, ms, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };

// The site on 127.0.0.1. `server.offline` makes it drop every request as a dead network would;
// `server.nextBuild` serves the service worker with another cache name, as a new build would;
// `server.types` ({'.wasm': 'application/octet-stream'}) sends other types, as a host that
// does not know them would.
export function serve(folder) {
  return new Promise(resolve => {
    const s = http.createServer((request, response) => {
      if (s.offline) {
        request.socket.destroy();
        return;
      }
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
      if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        response.writeHead(404).end();
        return;
      }
      const extension = path.extname(file);
      response.writeHead(200, { 'Content-Type': s.types[extension] || types[extension] || 'application/octet-stream',
        'Cache-Control': 'no-store' });
      if (name === '/sw.js' && s.nextBuild) {
        response.end(fs.readFileSync(file, 'utf8').replace(/const CACHE = '([^']+)'/, "const CACHE = '$1-next'"));
        return;
      }
      fs.createReadStream(file).pipe(response);
    });
    s.offline = false;
    s.nextBuild = false;
    s.types = {};
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

// Chromium with a new empty profile; `extraArgs` add to the usual switches.
export function launchChromium(puppeteer, executablePath, stepMs, extraArgs = []) {
  return timeLimit(puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-chromium-')),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-first-run', '--disable-gpu-sandbox', ...extraArgs],
    protocolTimeout: stepMs,
  }), 60000, 'starting Chromium');
}
