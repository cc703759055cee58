// The game's offline copy. One cache per build, named after it: a new build's worker fills
// its own cache completely while the old one goes on serving the old build, and takes over
// (deleting the old cache) only when no tab of the old build is open, so a page never mixes
// the files of two builds. Everything is answered from the cache first: the files' names
// carry their digests, and index.html, the manifest and the icons belong to the build too.
// scripts/web fills in the build and its files.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'hourfall-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('hourfall-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Every address of the page itself ("./", "./?from=home") is its index.html.
    const hit = request.mode === 'navigate' ? await cache.match('index.html') : await cache.match(request);
    return hit || fetch(request);
  })());
});
