// SPDX-License-Identifier: MIT
// The page's service worker: it keeps one build of the game (the page, the program, the content,
// the icons) in a cache of that build's own, so that the game starts without a network, and
// serves those files from there. The build's files and their hashes are written in below by
// cmake/WebServiceWorker.cmake, so a new build is a new worker: the browser installs it beside
// the running one, and it waits until the player agrees to restart (the page sends 'take over').
// Every file is checked against its hash before the cache counts, so a host caught halfway
// through an upload can never leave a mix of two builds; once a worker takes over, the caches of
// the other builds go. The save is not here: it lives in IndexedDB, which no cache touches.
'use strict';
const kVersion = '@HR_WEB_VERSION@';
// [file, SHA-256] for each, relative to this worker's folder.
const kFiles = @HR_WEB_FILES@;
const kPrefix = 'hushrun ' + self.registration.scope + ' ';
const kCache = kPrefix + kVersion;

async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as this build has it: the browser's HTTP cache may serve it (the page has just loaded
// most of them), the network must when that copy is of another build.
async function fetchChecked(file, hash) {
  for (const mode of ['default', 'reload']) {
    const response = await fetch(new Request(file, { cache: mode }));
    if (response.ok && (await sha256(response)) === hash) return response;
  }
  throw new Error(`${file} on the host is not the one of build ${kVersion}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(kFiles.map(([file, hash]) => fetchChecked(file, hash)));
    const cache = await caches.open(kCache);
    await Promise.all(kFiles.map(([file], i) => cache.put(file, responses[i])));
  })().catch(async (error) => {
    await caches.delete(kCache);  // a half-filled cache must never serve
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    await self.clients.claim();  // the first visit is played from here too, without a reload
  })());
});

self.addEventListener('message', (event) => {
  const ask = event.data && event.data.hushrun;
  if (ask === 'take over') self.skipWaiting();
  else if (ask === 'version' && event.ports[0]) event.ports[0].postMessage(kVersion);
});

// Cache first, from this build's cache alone; the page itself for a visit to the folder.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.href.startsWith(self.registration.scope)) return;
  const path = url.href.slice(self.registration.scope.length).split(/[?#]/)[0];
  const file = request.mode === 'navigate' && path === '' ? 'index.html' : path;
  if (!kFiles.some(([name]) => name === file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    return (await cache.match(file)) || fetch(request);
  })());
});
