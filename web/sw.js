// Keeps a copy of the game for playing without a network. Each build writes its own version
// here, so a new build installs beside the old one and replaces it once it has every file.
//
// Every file travels once. On a first visit the page's own small files were fetched moments
// ago, so the worker takes them from the browser's HTTP cache rather than the network, and the
// game's big files are kept as they pass: the page waits for this worker before fetching them,
// so they come through it once. An update installs while the old copy is playing, so nothing
// else fetches the new build's files: the worker fetches them itself then.
'use strict';
const VERSION = '@HORDE_BUILD_VERSION@';
const CACHE = `horde-${VERSION}`;
const SHELL = @HORDE_BUILD_SHELL@;
const GAME = @HORDE_BUILD_GAME@;

// The cache's name for a request of this site: the folder's address stands for its index.html,
// and queries (the game's options) do not make another file.
function keyOf(url) {
  const key = new URL(url);
  if (key.pathname.endsWith('/')) key.pathname += 'index.html';
  key.search = '';
  key.hash = '';
  return key.href;
}

async function fill(cache) {
  // An update installs while the old copy serves the page, so the browser's HTTP cache may hold
  // the old build's small files: they are asked of the server again (unchanged ones cost a
  // "not modified" and no body).
  const older = (await caches.keys()).some((n) => n.startsWith('horde-') && n !== CACHE);
  await Promise.all(SHELL.map(async (file) => {
    const response = await fetch(new Request(file, { cache: older ? 'no-cache' : 'force-cache' }));
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    await cache.put(keyOf(new URL(file, self.location).href), response);
  }));
  if (older) await cache.addAll(GAME.map((f) => new Request(f, { cache: 'no-cache' })));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(fill).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('horde-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const GAME_KEYS = new Set(GAME.map((f) => keyOf(new URL(f, self.location).href)));

// The game's own files come from the copy, marked so that the page's loading bar knows they did
// not travel; a big file not kept yet is fetched and kept. Anything else goes to the network as
// usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const key = keyOf(request.url);
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const copy = await cache.match(key);
    if (copy) {
      const headers = new Headers(copy.headers);
      headers.set('X-Horde-Copy', '1');
      return new Response(copy.body, { status: copy.status, statusText: copy.statusText, headers });
    }
    const response = await fetch(request);
    if (response.ok && GAME_KEYS.has(key)) event.waitUntil(cache.put(key, response.clone()));
    return response;
  }));
});
