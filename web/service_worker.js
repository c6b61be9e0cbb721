// The page's offline copy. web/make_service_worker.mjs writes the list of the page's files and
// a version (a hash of their contents) into this file as the build's sw.js.
//
// Network first, the copy when the network fails: a page served from this machine or the
// local network always plays its newest build, and a second visit with no network plays the
// copy of the last one; a file is stored again only when its Last-Modified changed. Each version keeps its own cache; the newer version's activation
// removes the older ones.
'use strict';

const VERSION = '@VERSION@';
const PAGE_FILES = ['@PAGE_FILES@'];
const CACHE = 'orbdance-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(PAGE_FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('orbdance-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

// The address's settings choose what the game does, not which files it needs.
function cacheKey(url) {
  const path = url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname;
  return new URL(path, url.origin).href;
}

// The copy is replaced only by a file that changed: the data file alone is megabytes, and a
// visit would otherwise write it all again to the phone's storage.
async function keep(key, response) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(key);
  const modified = response.headers.get('Last-Modified');
  if (kept && modified && kept.headers.get('Last-Modified') === modified) return;
  await cache.put(key, response);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok && response.type === 'basic') keep(cacheKey(url), response.clone());
        return response;
      })
      .catch(async () => {
        const kept = await caches.match(cacheKey(url), { cacheName: CACHE });
        if (kept) return kept;
        return new Response('orbdance is offline and has no copy of ' + url.pathname + '\n', {
          status: 503,
          headers: { 'Content-Type': 'text/plain; charset=utf-8' },
        });
      }),
  );
});
