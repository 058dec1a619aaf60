// The served page's service worker: it keeps the page's files, so that the page starts without a
// network after one visit. write_pages.js writes it with the list of the files and a name for
// the cache made from their contents, so a new build is a new worker, which keeps the new files
// and drops the old ones. Files come from what it keeps first, and from the network for anything
// else.
'use strict';
const cacheName = 'vorlin-' + VORLIN_PAGE_VERSION;
const pageFiles = VORLIN_PAGE_FILES;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(pageFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('vorlin-') && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});
