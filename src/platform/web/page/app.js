// SPDX-License-Identifier: MIT
// The page as a phone's app: once the game runs, the service worker (sw.js, beside the page) is
// registered to keep this build for playing without a network; when a new build has been
// installed behind the running one, the page offers "A new version is ready — restart", and only
// on the player's tap does it hand the save to IndexedDB, let the new worker take over and
// reload. Service workers exist on secure origins only (https, or this machine's own address):
// anywhere else, or in a browser without them, the game plays as a plain page.
(function () {
  'use strict';
  var kWorker = 'sw.js';
  var kSaveWaitMs = 3000;  // a save that IndexedDB keeps refusing must not hold the restart back

  var app = {
    waiting: null,    // the installed worker of a new build, until the player agrees
    restarting: false,
    refused: 0,       // new builds whose files the host did not serve whole; tried again later
  };

  function offer(worker) {
    app.waiting = worker;
    document.getElementById('update').style.display = 'block';
  }

  function watchForUpdates(registration) {
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        // Without a controller this is the first install, which takes the page over by itself.
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
        if (worker.state === 'redundant' && !app.restarting) {
          app.refused++;
          console.warn('hushrun: a new version could not be kept whole; the next visit tries again');
        }
      });
    });
  }

  // Everything the game committed is in IndexedDB before the page goes; see pre.js.
  function whenSaved(done) {
    var save = window.Module && Module.hushrunSave;
    if (!save || !save.whenSaved) { done(); return; }
    save.whenSaved(function (saved) {
      if (!saved) console.warn('hushrun: restarting with progress the browser would not keep');
      done();
    }, kSaveWaitMs);
  }

  function restart() {
    if (!app.waiting || app.restarting) return;
    app.restarting = true;
    document.getElementById('update').disabled = true;
    whenSaved(function () { app.waiting.postMessage({ hushrun: 'take over' }); });
  }

  function start() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      // The first install claims the page too: only a restart the player asked for reloads.
      if (app.restarting) location.reload();
    });
    navigator.serviceWorker.register(kWorker).then(watchForUpdates, function (error) {
      console.warn('hushrun: the game is not kept for offline play (' + (error && error.message) + ')');
    });
  }

  document.getElementById('update').addEventListener('click', restart);

  window.hushrunApp = {
    // Called by the program's page script once the game runs: the worker's downloads wait
    // until the game's own are done.
    gameRuns: start,
    // For browser tests: the build that the controlling worker keeps, or null.
    version: function () {
      var worker = navigator.serviceWorker && navigator.serviceWorker.controller;
      if (!worker) return Promise.resolve(null);
      return new Promise(function (resolve) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function (event) { resolve(event.data); };
        worker.postMessage({ hushrun: 'version' }, [channel.port2]);
      });
    },
    updateOffered: function () { return !!app.waiting; },
    updatesRefused: function () { return app.refused; },
  };
})();
