// SPDX-License-Identifier: MIT
"use strict";
// The installed page's service worker: it keeps the page, its manifest and
// its icons in a cache named by the build, and answers from there, so that
// the page opens and computes with no network. A new build's worker fills
// its own cache, then deletes the caches of every other build.
const cacheName = "@CACHE_NAME@";
const files = ["./", "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim())
  );
});

// The cached copy first; what is not cached (another page of the same
// server) goes to the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request))
  );
});
