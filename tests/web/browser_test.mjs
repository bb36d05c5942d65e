// SPDX-License-Identifier: MIT
// The web build in a real browser, held as a phone: Debian's chromium, headless on SwiftShader,
// a 390 x 844 viewport at three pixels a point with touch, portrait. The page is served by
// scripts/serve-web.sh; the test reads the game through the page's QA hooks (window.hushrun)
// and plays it only by tapping where a player's finger would land:
//   the home screen, START, level 1 with the ready zones' buttons, the win screen and its plain
//   reward; a reload shows LEVEL 2 and the coins kept; a second tab is refused, and plays once
//   the first is closed; a running level's picture is not blank; without WebGL 2 the page says
//   so; a browser whose storage is full has the player told that progress is not saved.
// Figures for the report are printed as "measure: ..." lines. On a failure the browser's
// console is printed.
//   node tests/web/browser_test.mjs --build build/web [--chromium PATH] [--out FOLDER]
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { centreOf, dump, fail, frameTimes, kPhone, kStepTimeoutMs, launchBrowser, openPhonePage,
         runBrowserTest, serve, sleep, startFrameClock, tap, until, watch } from './harness.mjs';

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

async function main(out) {
  const { server, url } = await serve();
  const browser = await launchBrowser();
  try {
    const page = await openPhonePage(browser, url, 'first tab');
    const home = await until(page, 'the home screen',
                             (d) => d.ui.startRoot.active && d.ui.startGameBtn.active);
    const timing = await page.evaluate(() => window.hushrun.timing());
    console.log(`measure: navigation to home screen: ${Math.round(timing.homeShownAt)} ms`);
    if (home.ui.levelText.text !== 'LEVEL 1') fail(`a fresh save starts at ${home.ui.levelText.text}`);
    await checkSecondFinger(page);
    console.log('a second finger on the glass pressed nothing');
    const pressed = await playLevel(page, out);
    console.log(`level 1 won with ${pressed} presses`);
    await page.screenshot({ path: path.join(out, 'win.png') });
    await tap(page, 'nomalGetBtn');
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
    if (!kept.includes('/save/hushrun.db') || kept.some((key) => /-(journal|wal|shm)$/.test(key)))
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
    console.log('browser test passed');
  } finally {
    await browser.close();
    server.kill();
  }
}

await runBrowserTest('browser-test', main);
