// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page's files for use with no network. Each version keeps its files in a cache of
// its own, named after their contents, and takes over only once all of them are stored; the old
// version's cache goes once the new one is active.
"use strict";

const CACHE = "tabrelles-@VERSION@";
const FILES = ["@FILES@"];

self.addEventListener("install", (event) => {
  // Checked with the server: the browser's own cache may still hold the old version's files,
  // and what it holds of this version need not come again.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith("tabrelles-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((stored) => stored || fetch(event.request)));
});
