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
    tabHeld: false,    // this tab holds the lock on the save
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
      page.tabHeld = granted;  // the save's lock (WebSaveLock)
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

  // The phone around the page (WebPage::Layout, BrowserFrames): whether it is held sideways,
  // where its safe area begins, and how often the page was hidden. The game asks for the
  // layout only when `changes` moved on, since reading the style sheet costs a layout.
  var phone = {
    changes: 0,
    hidings: 0,
    // As index.html's style sheet shows the "Turn your phone" card: a touch screen held
    // sideways. A desktop browser's wide window is no phone turned, and plays between pillars.
    sideways: window.matchMedia('(orientation: landscape) and (hover: none) and (pointer: coarse)'),
    probe: null,
    turned: function () { return phone.sideways.matches; },
    // CSS pixels; a probe element whose padding is the safe area's inset, since scripts cannot
    // read env() themselves.
    topInset: function () {
      if (!phone.probe) {
        phone.probe = document.createElement('div');
        phone.probe.id = 'safe-area-probe';
        phone.probe.setAttribute('aria-hidden', 'true');
        phone.probe.style.cssText = 'position: fixed; top: 0; left: 0; width: 0; height: 0; ' +
            'visibility: hidden; pointer-events: none; padding-top: env(safe-area-inset-top, 0px)';
        document.body.appendChild(phone.probe);
      }
      return parseFloat(getComputedStyle(phone.probe).paddingTop) || 0;
    },
    changed: function () { phone.changes++; },
  };
  Module.hushrunPhone = phone;
  window.addEventListener('resize', phone.changed);
  window.addEventListener('orientationchange', phone.changed);
  if (phone.sideways.addEventListener) phone.sideways.addEventListener('change', phone.changed);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') phone.hidings++;
  });
  // No menu of the browser's on a long press, anywhere on the page.
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });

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
    // [x, y, width, height] of a UI object in CSS pixels of the canvas, or null.
    rect: function (name) {
      if (page.state !== 'running') return null;
      var line = ccall('hr_qa_rect', 'string', ['string'], [name]);
      return line ? JSON.parse(line) : null;
    },
    // Every button a tap would reach: {name: [x, y, width, height]} in CSS pixels of the canvas.
    buttons: function () {
      if (page.state !== 'running') return null;
      var line = ccall('hr_qa_buttons', 'string', [], []);
      return line ? JSON.parse(line) : null;
    },
    // Whether the game's sound is held (the page hidden, the phone held sideways).
    silent: function () {
      return page.state === 'running' && ccall('hr_qa_silent', 'number', [], []) === 1;
    },
    // What the page tells over the game ("Progress can't be saved: ..."), or ''.
    notice: function () { return page.shownNotice; },
  };

  // The page as an installed app (see app.js): the save kept for good, and handed over in full
  // before a new version takes over.
  //
  // Once the game runs, the browser is asked not to clear the site's storage when space runs low;
  // the settings window says so when it will not (WebSaveSync.cpp reads `answer`: 'asking',
  // 'kept' or 'refused'). A browser without the question (or a page on plain http) may clear it.
  var keeping = { answer: navigator.storage && navigator.storage.persist ? 'asking' : 'refused' };
  Module.hushrunKeeping = keeping;
  function askToKeep() {
    if (keeping.answer !== 'asking') return;
    navigator.storage.persisted().then(function (kept) {
      return kept || navigator.storage.persist();
    }).then(function (kept) {
      keeping.answer = kept ? 'kept' : 'refused';
    }, function (error) {
      console.warn('hushrun: the browser did not say whether it keeps the save (' + describe(error) + ')');
      keeping.answer = 'refused';
    }).then(function () {
      console.log('hushrun: ' + (keeping.answer === 'kept' ? 'the browser keeps the save for good'
                                                            : 'the browser may clear the save when space runs low'));
      try {
        ccall('hr_web_save_kept', null, ['number'], [keeping.answer === 'kept' ? 1 : 0]);
      } catch (error) {
        console.warn('hushrun: the game did not hear whether the save is kept (' + describe(error) + ')');
      }
    });
  }
  // done(true) once nothing the game committed waits to be handed over; done(false) after
  // `waitMs` while IndexedDB still refuses it (the notice over the game says so).
  save.whenSaved = function (done, waitMs) {
    var until = performance.now() + waitMs;
    save.run();
    (function check() {
      if (!save.dirty && !save.queued && !save.busy) done(true);
      else if (performance.now() >= until) done(false);
      else setTimeout(check, 20);
    })();
  };
  Module.postRun = [].concat(Module.postRun || [], function () {
    askToKeep();
    if (window.hushrunApp) window.hushrunApp.gameRuns();
  });
  window.hushrun.keeping = function () { return keeping.answer; };
})();
