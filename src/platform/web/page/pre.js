// SPDX-License-Identifier: MIT
// The page's part of the program, run before main: one tab at a time on a save, the save's
// folder loaded from IndexedDB and handed back to it after commits and when the page is hidden,
// and the QA hooks a browser test reads. Runs inside the program's own scope (emcc --pre-js).
(function () {
  'use strict';
  var kSaveFolder = '/save';        // WebPage::kSaveFolder
  var kLockName = 'hushrun-save';   // one per origin, as IndexedDB's store is
  var kAnswerMs = 250;              // how long a tab without locks waits for another to answer
  var cover = Module.hushrunCover ||
      { progress: function () {}, say: function () {}, hide: function () {}, notice: function () {} };

  function describe(error) {
    if (!error) return '';
    if (typeof error === 'number') return 'error ' + error;
    return String(error.name || error.message || error);
  }

  var page = {
    state: 'loading',  // then 'running', 'refused' (another tab plays) or 'failed'
    readyAt: null,     // ms since the navigation began
    homeShownAt: null,
    ready: function () {
      page.state = 'running';
      page.readyAt = performance.now();
      cover.hide();
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { page.homeShownAt = performance.now(); });
      });
    },
    fail: function (message) {
      page.state = 'failed';
      cover.say('Hush Run cannot run here: ' + message);
    },
    notice: function (text) { page.shownNotice = text; cover.notice(text); },
    shownNotice: '',
  };
  Module.hushrunPage = page;

  // The save's folder lives in memory; IndexedDB keeps what it holds. FS.syncfs copies every
  // changed file into IndexedDB in one transaction, so what IndexedDB keeps is the folder as it
  // stood between two frames: never inside a commit.
  var save = {
    blocked: '',  // the save could not be loaded: never write over what IndexedDB still holds
    dirty: false, queued: false, busy: false, again: false,
    request: function () {
      save.dirty = true;
      if (save.queued) return;
      save.queued = true;
      // After the frame that committed: one handing over for all of its commits.
      setTimeout(function () { save.queued = false; save.run(); }, 0);
    },
    run: function () {
      if (!save.dirty) return;
      if (save.blocked) { told(save.blocked); return; }
      if (save.busy) { save.again = true; return; }
      save.busy = true;
      save.dirty = false;
      save.again = false;
      FS.syncfs(false, function (error) {
        save.busy = false;
        if (error) save.dirty = true;  // again with the next commit, or when hidden
        told(describe(error));
        if (save.again) save.run();
      });
    },
  };
  function told(refusal) {
    try { ccall('hr_web_save_synced', null, ['string'], [refusal]); } catch (e) { /* not up yet */ }
  }
  Module.hushrunSave = save;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') save.run();
  });
  window.addEventListener('pagehide', function () { save.run(); });

  // One tab plays on a save: a second one is told and writes nothing. Held through the browser's
  // lock manager for as long as the tab lives; a closed (or crashed) tab lets go of it.
  function claimTab(done) {
    if (navigator.locks && navigator.locks.request) {
      try {
        navigator.locks.request(kLockName, { ifAvailable: true }, function (lock) {
          if (!lock) { done(false); return undefined; }
          done(true);
          return new Promise(function () {});
        }).catch(function (error) {
          console.warn('hushrun: no tab lock (' + describe(error) + ')');
          done(true);
        });
        return;
      } catch (error) {
        console.warn('hushrun: no tab lock (' + describe(error) + ')');
      }
    }
    // Without a lock manager (a page served over plain http from another machine): ask the
    // other tabs of this origin, and answer those that ask later.
    if (typeof BroadcastChannel === 'function') {
      var channel = new BroadcastChannel(kLockName);
      var answered = false;
      var playing = false;
      channel.onmessage = function (event) {
        if (event.data === 'here') answered = true;
        else if (event.data === 'anyone' && playing) channel.postMessage('here');
      };
      channel.postMessage('anyone');
      setTimeout(function () {
        playing = !answered;
        done(playing);
      }, kAnswerMs);
      return;
    }
    done(true);
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    addRunDependency('hushrun-save');
    claimTab(function (granted) {
      if (!granted) {
        page.state = 'refused';
        cover.say('Hush Run is already open in another tab');
        return;  // the program never starts, so nothing is written
      }
      FS.mkdir(kSaveFolder);
      FS.mount(IDBFS, {}, kSaveFolder);
      FS.syncfs(true, function (error) {
        if (error) {
          save.blocked = 'it could not be loaded: ' + describe(error);
          console.warn('hushrun: the save ' + save.blocked);
        }
        removeRunDependency('hushrun-save');
      });
    });
  });

  // For browser tests: they read the game's state as the scripts' dump does, and tap.
  window.hushrun = {
    state: function () { return page.state; },
    timing: function () { return { readyAt: page.readyAt, homeShownAt: page.homeShownAt }; },
    // The whole dump; with a section's name ('runner'), only that section and the frame.
    dump: function (section) {
      if (page.state !== 'running') return null;
      var line = section ? ccall('hr_qa_dump_section', 'string', ['string'], [section])
                         : ccall('hr_qa_dump', 'string', [], []);
      return line ? JSON.parse(line) : null;
    },
    // [x, y] in CSS pixels from the canvas's top left, or null.
    centre: function (name) {
      if (page.state !== 'running') return null;
      var at = ccall('hr_qa_centre', 'string', ['string'], [name]);
      return at ? at.split(',').map(Number) : null;
    },
    button: function (mode) {
      if (page.state !== 'running') return null;
      return ccall('hr_qa_button', 'string', ['string'], [mode]) || null;
    },
    // What the page tells over the game ("Progress can't be saved: ..."), or ''.
    notice: function () { return page.shownNotice; },
  };
})();
