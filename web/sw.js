// The site's service worker: keeps every file of this build in a cache named by the build's
// version, so after one visit the game starts and plays without the network. A new build has
// another name: its worker fills its own cache, takes over at once and removes the older
// builds' caches (the page then reloads to run the new build whole; page.js).
'use strict';

const PREFIX = 'gloamreach-';
const CACHE = '@CACHE_NAME@';
const FILES = [@SITE_FILES@];
const WASM = 'application/wasm';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE)
    .then(function (cache) {
      return Promise.all(FILES.map(function (file) { return keep(cache, file); }));
    })
    .then(function () { return self.skipWaiting(); }));
});

// One file of the build into the cache, fetched past the browser's HTTP cache so the new cache
// holds this build's files and no older ones. WebAssembly is kept as application/wasm whatever
// the server called it: the browser compiles it while it arrives, and keeps the compiled code,
// only with that type.
function keep(cache, file) {
  const request = new Request(file, {cache: 'reload'});
  return fetch(request).then(function (response) {
    if (!response.ok) throw new TypeError(file + ': ' + response.status);
    if (!/\.wasm$/.test(file) || response.headers.get('Content-Type') === WASM) {
      return cache.put(request, response);
    }
    const headers = new Headers(response.headers);
    headers.set('Content-Type', WASM);
    return response.blob().then(function (body) {
      return cache.put(request, new Response(body, {status: 200, headers: headers}));
    });
  });
}

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.startsWith(PREFIX) && name !== CACHE;
      }).map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// The site's own files from the cache, anything else from the network as usual.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then(function (cache) { return cache.match(request, {ignoreSearch: true}); })
    .then(function (kept) { return kept || fetch(request); }));
});
