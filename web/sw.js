// Keeps a copy of the game for playing without a network. Each build writes its own version
// here, so a new build installs beside the old one and replaces it once it has every file.
'use strict';
const VERSION = '@HORDE_BUILD_VERSION@';
const CACHE = `horde-${VERSION}`;
const FILES = @HORDE_BUILD_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('horde-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the copy; anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const url = new URL(request.url);
    const key = url.pathname.endsWith('/') ? new URL('index.html', url) : url;
    key.search = '';
    const copy = await cache.match(key.href);
    if (copy) return copy;
    return fetch(request);
  }));
});
