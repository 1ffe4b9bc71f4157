// Keeps the page's files so that after one visit the game loads and plays with no network. The cache is
// named after the build (the stamp is written in at build time), so a new build replaces the old files.
'use strict';
const CACHE = 'snowcrowd-@BUILD_STAMP@';
const FILES = ['./', 'index.html', 'loader.js', 'snowcrowd.js', 'snowcrowd.wasm', 'snowcrowd.data',
  'manifest.webmanifest', 'icons/snowcrowd.svg', 'icons/snowcrowd-192.png', 'icons/snowcrowd-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('snowcrowd-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The network first, so a reachable server always gives the current build; the cache when it is not.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })));
});
