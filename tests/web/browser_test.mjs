// SPDX-License-Identifier: MIT
// The web build in a real browser, held as a phone: Debian's chromium, headless on SwiftShader,
// a 390 x 844 viewport at three pixels a point with touch, portrait. The page is served by
// scripts/serve-web.sh; the test reads the game through the page's QA hooks (window.hushrun)
// and plays it only by tapping where a player's finger would land:
//   the home screen, START, level 1 with the ready zones' buttons, the win screen and its
//   rewarded video, whose countdown holds while the page is hidden; a reload shows LEVEL 2 and
//   the coins kept; a second tab is refused, and plays once the first is closed; a running
//   level's picture is not blank; without WebGL 2 the page says so; a browser whose storage is
//   full has the player told that progress is not saved.
// Then the phone around the game, on pages of their own at two device pixels a point: a
// simulated notch (CDP's safe-area override) moves the top bar down by its inset; no zoom,
// selection, pull-to-refresh or long-press menu; the browser's vibration is asked for on a
// press while the vibration switch is on and never while it is off, and a browser without it
// hides the switch; a finger sliding off START presses nothing; a hidden page stands still and
// silent and comes back behind the pause menu; a phone held sideways shows the "Turn your
// phone" card and stands still; no button a tap reaches on the screens looked at (home, store,
// settings panel, run, pause menu, win) is under 44 CSS pixels high.
// Figures for the report are printed as "measure: ..." lines. On a failure the browser's
// console is printed.
//   node tests/web/browser_test.mjs --build build/web [--chromium PATH] [--out FOLDER]
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { centreOf, dump, fail, frameTimes, homeShownAt, kPhone, kStepTimeoutMs, launchBrowser,
         openPhonePage, runBrowserTest, serve, sleep, startFrameClock, tap, until,
         watch } from './harness.mjs';

// The picture of the running level is not one colour: counted over the canvas's middle, where
// the scene (not the UI) shows, in coarse colour bins.
async function checkNotBlank(page, file) {
  const png = await page.screenshot({ encoding: 'base64' });
  writeFileSync(file, Buffer.from(png, 'base64'));
  const colours = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const top = Math.floor(image.height * 0.25);
    const pixels = context.getImageData(0, top, image.width, Math.floor(image.height * 0.4)).data;
    const bins = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7)
      bins.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
    return bins.size;
  }, png);
  if (colours < 12) fail(`the running level's picture looks blank: ${colours} colours (${file})`);
  return colours;
}

// What the page keeps in IndexedDB for the save's folder (emscripten's IDBFS: one database named
// after the folder, one entry a file or folder).
async function savedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onerror = () => reject(keys.error);
      keys.onsuccess = () => resolve(keys.result.map(String));
    };
  }));
}

// A thumb resting on the glass while another taps START: the tap presses nothing.
async function checkSecondFinger(page) {
  const start = await centreOf(page, 'startGameBtn');
  const rest = { x: 20, y: 420, id: 1 };
  const second = { x: start[0], y: start[1], id: 2 };
  const cdp = await page.createCDPSession();
  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await touch('touchStart', [rest]);
  await touch('touchStart', [rest, second]);
  await touch('touchEnd', [rest]);
  await sleep(500);
  await touch('touchEnd', []);
  await cdp.detach();
  const after = await dump(page);
  if (after.runner.IsRun || !after.ui.startRoot.active)
    fail('a second finger pressed START while the first rested on the screen');
}

async function playLevel(page, out) {
  await tap(page, 'startGameBtn');
  await until(page, 'the run to start', (d) => d.runner.IsRun);
  await startFrameClock(page);
  let shotTaken = false;
  let pressed = 0;
  const start = Date.now();
  for (;;) {
    if (Date.now() - start > 3 * kStepTimeoutMs) fail('level 1 did not end');
    const d = await dump(page);
    if (d.ui.winNode.active) break;
    if (d.ui.failNode.active || d.ui.LevelFailUI.active) fail('level 1 was lost');
    if (d.runner.NeedChange && d.runner.AimType !== d.runner.NowType) {
      const button = await page.evaluate((mode) => window.hushrun.button(mode), d.runner.AimType);
      if (!button) fail(`no button for ${d.runner.AimType}`);
      await tap(page, button);
      pressed++;
      await sleep(150);
      if (!shotTaken) {
        const colours = await checkNotBlank(page, path.join(out, 'running-level.png'));
        console.log(`measure: running level picture: ${colours} colour bins`);
        shotTaken = true;
      }
      continue;
    }
    await sleep(50);
  }
  const frames = await frameTimes(page);
  console.log(`measure: level 1 frame time: median ${frames.median.toFixed(1)} ms, ` +
              `p99 ${frames.p99.toFixed(1)} ms over ${frames.count} frames`);
  if (pressed === 0) fail('level 1 was won without a single button pressed');
  if (!shotTaken) fail('no picture of the running level was taken');
  return pressed;
}

// --- The phone around the game -------------------------------------------------------------

const kSmallestTouchTarget = 44;  // CSS pixels high, the least a finger presses reliably
const kNotchInset = 47;           // CSS pixels, a notched phone's safe-area top
const kPhoneAt2 = { ...kPhone, deviceScaleFactor: 2 };
const kTurned = { ...kPhoneAt2, width: kPhone.height, height: kPhone.width, isLandscape: true };

// Every button a tap reaches on each screen looked at; the lowest, for the report.
const touchTargets = { lowest: null };
async function checkTouchTargets(page, screen) {
  const buttons = await page.evaluate(() => window.hushrun.buttons());
  if (!buttons || Object.keys(buttons).length === 0) fail(`no button to tap on ${screen}`);
  for (const [name, rect] of Object.entries(buttons)) {
    if (rect[3] < kSmallestTouchTarget)
      fail(`${name} on ${screen} is ${rect[3].toFixed(1)} CSS pixels high, under ${kSmallestTouchTarget}`);
    if (!touchTargets.lowest || rect[3] < touchTargets.lowest[1]) touchTargets.lowest = [name, rect[3]];
  }
}

// A page in a browser context of its own (its own save and tab lock), held as a phone at two
// device pixels a point, with the calls to navigator.vibrate recorded (or without it).
async function openOwnPhone(browser, url, name, { inset = 0, vibration = true } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, name);
  await page.evaluateOnNewDocument((vibration) => {
    window.__vibrations = [];
    if (!vibration) {
      delete Navigator.prototype.vibrate;
      return;
    }
    Navigator.prototype.vibrate = function (pattern) {
      window.__vibrations.push(Array.isArray(pattern) ? pattern.slice() : [pattern]);
      return true;
    };
  }, vibration);
  if (inset) {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: inset } });
  }
  await page.emulate({ viewport: kPhoneAt2, userAgent: await browser.userAgent() });
  await page.goto(url, { waitUntil: 'load' });
  return { context, page };
}

const vibrations = (page) => page.evaluate(() => window.__vibrations.length);
const runnerAt = async (page) => (await dump(page)).runner.position.join(',');

// A finger that comes down on START and slides off before lifting presses nothing.
async function checkSlideOff(page) {
  const start = await centreOf(page, 'startGameBtn');
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: start[0], y: start[1], id: 1 }]);
  for (let step = 1; step <= 5; step++)
    await touch('touchMove', [{ x: start[0], y: start[1] - 40 * step, id: 1 }]);
  await touch('touchEnd', []);
  await cdp.detach();
  await sleep(500);
  const after = await dump(page);
  if (after.runner.IsRun || !after.ui.startRoot.active) fail('a finger that slid off START pressed it');
}

// What a finger must not do to the page: zoom it (double tap), select its text, pull it to
// refresh, or open the browser's menu with a long press.
async function checkPageGestures(page) {
  const found = await page.evaluate(() => {
    const style = (element) => getComputedStyle(element);
    // true: nothing stopped the browser's menu.
    const longPress = (element) =>
      element.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
    const canvas = document.getElementById('canvas');
    const card = document.getElementById('turn');
    return {
      canvasTouch: style(canvas).touchAction,
      bodyTouch: style(document.body).touchAction,
      overscroll: style(document.documentElement).overscrollBehaviorY,
      selection: style(card).userSelect,
      menuOnCanvas: longPress(canvas),
      menuOnCard: longPress(card),
    };
  });
  const wanted = { canvasTouch: 'none', bodyTouch: 'none', overscroll: 'none', selection: 'none',
                   menuOnCanvas: false, menuOnCard: false };
  for (const [what, value] of Object.entries(wanted))
    if (found[what] !== value) fail(`the page lets a finger through: ${what} is ${found[what]}`);
}

async function startRun(page) {
  await tap(page, 'startGameBtn');
  await until(page, 'the run to start', (d) => d.runner.IsRun);
}

async function pressMovement(page) {
  const d = await dump(page);
  const button = await page.evaluate((mode) => window.hushrun.button(mode), d.runner.AimType);
  if (!button) fail(`no button for ${d.runner.AimType}`);
  await tap(page, button);
  await sleep(400);
}

// Another tab in front hides the page; the function returned shows it again.
async function hide(page) {
  const front = await page.browserContext().newPage();
  await front.bringToFront();
  if (await page.evaluate(() => document.visibilityState) !== 'hidden') fail('the page did not hide');
  return async () => {
    await page.bringToFront();
    await front.close();
  };
}

// Hidden, the page stands still and silent; shown again, the pause menu is open.
async function checkHidden(page) {
  const show = await hide(page);
  await sleep(300);
  const hiddenAt = await runnerAt(page);
  if (!await page.evaluate(() => window.hushrun.silent())) fail('a hidden page still plays its sound');
  await sleep(1000);
  if (await runnerAt(page) !== hiddenAt) fail('the runner moved while the page was hidden');
  await show();
  const back = await until(page, 'the pause menu once the page shows again', (d) => d.settings.open);
  await sleep(500);
  if ((await dump(page)).runner.position.join(',') !== back.runner.position.join(','))
    fail('the runner moved behind the pause menu');
  return back;
}

// A rewarded video's countdown holds while the page is hidden, as behind the desktop's focus
// loss: three seconds hidden take at most one off it.
async function checkAdHeldWhileHidden(page) {
  await tap(page, 'adsGetBtn');
  const shown = await until(page, 'the rewarded video',
                            (d) => d.ui.AdCountdown && d.ui.AdCountdown.active && d.ui.AdCountdown.text);
  const before = Number(shown.ui.AdCountdown.text);
  const show = await hide(page);
  await sleep(3000);
  await show();
  const after = await dump(page);
  if (!(Number(after.ui.AdCountdown.text) >= before - 1))
    fail(`hidden for 3 s, the video's countdown went from ${before} to "${after.ui.AdCountdown.text}"`);
  console.log(`hidden for 3 s, the video's countdown went from ${before} to ${after.ui.AdCountdown.text}`);
  await until(page, 'the video to be over', (d) => !d.ui.AdCountdown || !d.ui.AdCountdown.active);
}

// Sideways, the card covers the game and the game stands still behind it, as when hidden.
async function checkTurned(page, out) {
  await tap(page, 'closeWindowBtn');
  await until(page, 'the pause menu to close', (d) => !d.settings.open);
  await page.setViewport(kTurned);
  const card = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  const turned = await until(page, 'the game to pause behind the card', (d) => d.settings.open);
  if (await card() !== 'flex') fail('a phone held sideways shows no "Turn your phone" card');
  await page.screenshot({ path: path.join(out, 'turned.png') });
  if (!await page.evaluate(() => window.hushrun.silent())) fail('a phone held sideways still plays the sound');
  await sleep(500);
  if ((await dump(page)).runner.position.join(',') !== turned.runner.position.join(','))
    fail('the runner moved while the phone was held sideways');
  await page.setViewport(kPhoneAt2);
  await sleep(300);
  if (await card() !== 'none') fail('the "Turn your phone" card stayed once the phone was upright');
  if (await page.evaluate(() => window.hushrun.silent())) fail('upright again, the sound stayed off');
}

async function checkPhone(browser, url, out, topBarTop) {
  const { context, page } = await openOwnPhone(browser, url, 'notched phone', { inset: kNotchInset });
  const home = await until(page, 'the home screen under a notch',
                           (d) => d.ui.startRoot.active && d.notch.isNotch);
  // The adapter moves the bar within a tenth of a second of the notch being known.
  let moved = 0;
  for (let i = 0; i < 20 && Math.abs(moved - kNotchInset) > 1; i++, await sleep(100))
    moved = (await page.evaluate(() => window.hushrun.rect('TopBar')))[1] - topBarTop;
  if (Math.abs(moved - kNotchInset) > 1)
    fail(`under a ${kNotchInset} px notch the top bar moved ${moved.toFixed(1)} px (${home.notch.notchInfo})`);
  await page.screenshot({ path: path.join(out, 'notched-home.png') });
  console.log(`notch: a ${kNotchInset} CSS px safe-area inset is "${home.notch.notchInfo}"; ` +
              `the top bar moved ${moved.toFixed(1)} CSS px`);
  if (!home.haptics.supported) fail('with navigator.vibrate the device reports no haptics');
  await checkTouchTargets(page, 'the home screen');
  await checkPageGestures(page);
  await checkSlideOff(page);
  console.log('no zoom, selection, pull-to-refresh or long-press menu; a finger sliding off ' +
              'START pressed nothing');

  await startRun(page);  // a tap at two device pixels a point
  await pressMovement(page);
  const felt = await page.evaluate(() => window.__vibrations);
  if (felt.length === 0) fail('a press with the vibration switch on asked for no vibration');
  console.log(`vibration switch on: a press vibrated ${JSON.stringify(felt)}`);
  await checkTouchTargets(page, 'the run');
  const paused = await checkHidden(page);
  await checkTouchTargets(page, 'the pause menu');
  console.log(`hidden: the game stood still and silent, and came back behind the pause menu (time scale ${paused.settings.timeScale})`);
  await checkTurned(page, out);
  console.log('held sideways: the "Turn your phone" card, the game standing still behind it');

  // The switch off: no call reaches navigator.vibrate.
  await page.reload({ waitUntil: 'load' });
  await until(page, 'the home screen after a reload', (d) => d.ui.startRoot.active);
  await tap(page, 'storeBtn');
  await until(page, 'the store', (d) => d.ui.storeNode.active);
  await checkTouchTargets(page, 'the store');
  await tap(page, 'closeStoreBtn');
  await until(page, 'the home screen after the store', (d) => !d.ui.storeNode.active);
  await tap(page, 'settingBtn');
  await until(page, 'the settings panel', (d) => d.ui.shackBtn.active);
  await checkTouchTargets(page, 'the settings panel');
  await tap(page, 'shackBtn');
  await until(page, 'the vibration switch off', (d) => d.prefs.IsShock === 0);
  await tap(page, 'settingBtn');
  await startRun(page);
  await pressMovement(page);
  await pressMovement(page);
  if (await vibrations(page) !== 0) fail('a press with the vibration switch off reached navigator.vibrate');
  console.log('vibration switch off: no call reached navigator.vibrate');
  await context.close();

  const plain = await openOwnPhone(browser, url, 'no vibration', { vibration: false });
  const without = await until(plain.page, 'the home screen without vibration', (d) => d.ui.startRoot.active);
  await tap(plain.page, 'settingBtn');
  const settings = await until(plain.page, 'the settings panel', (d) => d.ui.soundBtn.active);
  if (without.haptics.supported !== false || settings.ui.shackImage.active)
    fail('without navigator.vibrate the device reports haptics or shows the vibration switch: ' +
         JSON.stringify([without.haptics, settings.ui.shackImage]));
  console.log('without navigator.vibrate: no haptics support, no vibration switch');
  await plain.context.close();
  const [name, height] = touchTargets.lowest;
  console.log(`measure: the lowest touch target: ${name}, ${height.toFixed(1)} CSS px ` +
              `(at least ${kSmallestTouchTarget})`);
}

async function main(out) {
  const { server, url } = await serve();
  const browser = await launchBrowser();
  try {
    const page = await openPhonePage(browser, url, 'first tab');
    const home = await until(page, 'the home screen',
                             (d) => d.ui.startRoot.active && d.ui.startGameBtn.active);
    console.log(`measure: navigation to home screen: ${Math.round(await homeShownAt(page))} ms`);
    if (home.ui.levelText.text !== 'LEVEL 1') fail(`a fresh save starts at ${home.ui.levelText.text}`);
    const topBarTop = (await page.evaluate(() => window.hushrun.rect('TopBar')))[1];
    await checkSecondFinger(page);
    console.log('a second finger on the glass pressed nothing');
    const pressed = await playLevel(page, out);
    console.log(`level 1 won with ${pressed} presses`);
    await page.screenshot({ path: path.join(out, 'win.png') });
    await checkTouchTargets(page, 'the win screen');
    // The reward of the rewarded video, hidden for a while as it plays.
    await checkAdHeldWhileHidden(page);
    // The coins fly into the wallet after the home screen is back.
    const after = await until(page, 'the home screen after the win, with the reward paid',
                              (d) => d.ui.startRoot.active && d.ui.levelText.text === 'LEVEL 2' &&
                                     d.prefs.Play_Coin > 0);
    const coins = after.prefs.Play_Coin;
    console.log(`level 1's reward: ${coins} coins`);

    await page.reload({ waitUntil: 'load' });
    const reloaded = await until(page, 'the home screen after a reload', (d) => d.ui.startRoot.active);
    if (reloaded.ui.levelText.text !== 'LEVEL 2')
      fail(`after a reload the home screen shows ${reloaded.ui.levelText.text}, not LEVEL 2`);
    if (reloaded.prefs.Play_Coin !== coins)
      fail(`after a reload the wallet holds ${reloaded.prefs.Play_Coin} coins, not ${coins}`);
    console.log(`reloaded: LEVEL 2, ${reloaded.prefs.Play_Coin} coins kept`);

    const second = await openPhonePage(browser, url, 'second tab');
    const started = Date.now();
    while ((await second.evaluate(() => window.hushrun ? window.hushrun.state() : 'loading')) !== 'refused') {
      if (Date.now() - started > kStepTimeoutMs) fail('a second tab on the same save was not refused');
      await sleep(100);
    }
    const told = await second.evaluate(() => document.getElementById('message').textContent);
    if (told !== 'Hush Run is already open in another tab') fail(`the second tab says "${told}"`);
    await second.screenshot({ path: path.join(out, 'second-tab.png') });
    console.log('second tab refused: ' + told);
    const stillThere = await dump(page);
    if (stillThere.ui.levelText.text !== 'LEVEL 2') fail('the first tab lost its game');

    // Closing the first tab lets go of the save: the second plays on it once reloaded.
    await page.close();
    await second.reload({ waitUntil: 'load' });
    const taken = await until(second, 'the second tab to play once the first was closed',
                              (d) => d.ui.startRoot.active);
    if (taken.ui.levelText.text !== 'LEVEL 2') fail(`the second tab found ${taken.ui.levelText.text}`);
    const kept = await savedFiles(second);
    // Nothing beside it: no journal, no log, no lock file (the tab's lock is the browser's).
    const besides = (key) => /(-journal|-wal|-shm|\.lock)$/.test(key);
    if (!kept.includes('/save/hushrun.db') || kept.some(besides))
      fail(`IndexedDB keeps ${JSON.stringify(kept)}, not the save file alone`);
    console.log(`the closed tab let go; IndexedDB keeps ${kept.join(', ')}`);

    const plain = await browser.newPage();
    watch(plain, 'no WebGL 2');
    await plain.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await plain.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
    await plain.goto(url, { waitUntil: 'load' });
    const said = await plain.evaluate(() => document.getElementById('message').textContent);
    if (!said.includes('needs WebGL 2')) fail(`without WebGL 2 the page says "${said}"`);
    console.log('without WebGL 2: ' + said);

    // A browser that refuses to keep the save (its storage full): the player is told, over the
    // game, and plays on.
    const full = await browser.createBrowserContext();
    const refusing = await full.newPage();
    watch(refusing, 'storage full');
    await refusing.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await refusing.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
    await refusing.goto(url, { waitUntil: 'load' });
    await until(refusing, 'the home screen with storage full', (d) => d.ui.startRoot.active);
    await tap(refusing, 'startGameBtn');
    const startedAt = Date.now();
    let notice = '';
    while (!notice.includes('QuotaExceededError')) {
      if (Date.now() - startedAt > kStepTimeoutMs) fail(`a refused save was not told: "${notice}"`);
      await sleep(100);
      notice = await refusing.evaluate(() => document.getElementById('notice').textContent);
    }
    if (!notice.startsWith("Progress can't be saved: ")) fail(`the notice says "${notice}"`);
    await refusing.screenshot({ path: path.join(out, 'storage-full.png') });
    console.log('storage full: ' + notice);
    await full.close();

    await checkPhone(browser, url, out, topBarTop);
    console.log('browser test passed');
  } finally {
    await browser.close();
    server.kill();
  }
}

await runBrowserTest('browser-test', main);
