// The page's service worker: after one visit the page works without a
// network. The web build writes it into the site as sw.js, with the files
// to keep, each with its integrity, and a version made from their contents
// (service_worker.py) in the two lines so marked below, so that every build
// that changes a file is a new worker with a cache of its own: it fetches
// all of the files afresh, takes over at once, and drops the caches of
// every other version. Each file is kept only where it is its own build's
// (its integrity): a deploy still being copied, half one build and half
// another, fails the install, and the worker before it goes on with its
// own, whole cache, until the next visit finds the deploy whole. A page is
// then served whole from one version, never half from another.
"use strict";
const VERSION = "unbuilt"; // written by the build
const FILES = {}; // written by the build
const CACHE = `seqlist-${VERSION}`;

self.addEventListener("install", (event) => {
  const requests = Object.entries(FILES).map(
    ([file, integrity]) => new Request(file, { cache: "no-cache", integrity }),
  );
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) =>
        cache.addAll(requests).catch((error) =>
          // Nothing of a half-copied deploy is kept.
          caches.delete(CACHE).then(() => Promise.reject(error)),
        ),
      )
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The kept files from the cache, the page itself for a visit of its folder;
// anything else, and anything the cache does not hold, from the network.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name =
    url.pathname === scope.pathname ? "index.html" : url.pathname.slice(scope.pathname.length);
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(name))
      .then((kept) => kept ?? fetch(event.request)),
  );
});
