// The page's service worker: keeps the page's files so the game starts and
// plays offline after the first visit. The build writes the build's own
// version in place of the mark below (finish_page.py), so a new build is a
// new worker: it fetches the new files, takes over and drops the old ones.
//
// First visit: the page waits for this worker before it loads the game's
// script, so the script, the wasm and the data pass through here and are
// kept as they arrive (no second download). Later: everything comes from
// the kept copies, the network only for what is missing.
'use strict';
const VERSION = '{{{ SNOWFIRE_VERSION }}}';
const CACHE = 'snowfire-' + VERSION;
const FILES = ['snowfire.html', 'snowfire.js', 'snowfire.wasm', 'snowfire.data', 'manifest.webmanifest',
               'icons/icon-32.png', 'icons/icon-192.png', 'icons/icon-512.png'];

function keyOf(url) {
  const u = new URL(url);
  if (u.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  const path = u.pathname.startsWith(scope.pathname) ? u.pathname.slice(scope.pathname.length) : null;
  if (path === '') return 'snowfire.html';
  return FILES.indexOf(path) >= 0 ? path : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    const cache = await caches.open(CACHE);
    // An update fetches the whole new build now, so it still starts offline
    // later; a first visit keeps the page it was loaded from (the rest
    // arrives through the page's own requests).
    const wanted = names.some((n) => n.startsWith('snowfire-') && n !== CACHE) ? FILES : ['snowfire.html'];
    await Promise.all(wanted.map(async (f) => {
      const response = await fetch(f, {cache: 'no-store'});
      if (response.ok) await cache.put(f, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('snowfire-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const key = keyOf(event.request.url);
  if (!key) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(key);
    if (kept) return kept;
    const response = await fetch(event.request);
    // Kept while the page reads its own copy (the wasm compiles as it arrives).
    if (response.ok && response.status === 200) event.waitUntil(cache.put(key, response.clone()));
    return response;
  })());
});
