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
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch (error) {
  console.error('browser test: puppeteer-core is missing; scripts/install-web-deps.sh installs it ' +
                '(npm ci in tests/web)');
  process.exit(1);
}

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const build = path.resolve(option('--build', path.join(repo, 'build/web')));
const out = path.resolve(option('--out', path.join(build, 'browser-test')));
function whichChromium() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    console.error('browser test: no chromium on PATH; scripts/install-web-deps.sh installs it');
    process.exit(1);
  }
}
const chromium = option('--chromium', process.env.CHROMIUM || whichChromium());
// SwiftShader is slow: a level takes its real time, and the first frames take longer.
const kStepTimeoutMs = 90_000;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                 isLandscape: false };

const consoleLines = [];
class Failure extends Error {}
function fail(message) { throw new Failure(message); }
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function serve() {
  const port = await freePort();
  const server = spawn(path.join(repo, 'scripts/serve-web.sh'), ['--port', String(port), '--dir', build],
                       { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const response = await fetch(url);
      if (response.ok) return { server, url };
    } catch { /* not up yet */ }
    if (server.exitCode !== null) break;
    await sleep(100);
  }
  server.kill();
  fail(`scripts/serve-web.sh did not serve ${build}: ${errors}`);
}

function watch(page, name) {
  page.on('console', (message) => consoleLines.push(`[${name}] ${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => consoleLines.push(`[${name}] page error: ${error.message}`));
}

async function openPhonePage(browser, url, name) {
  const page = await browser.newPage();
  watch(page, name);
  await page.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const dump = (page) => page.evaluate(() => window.hushrun && window.hushrun.dump());

// Waits until `test(dump)` holds, closing any advertisement that covers the screen meanwhile,
// as a player would.
async function until(page, what, test, timeoutMs = kStepTimeoutMs) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeoutMs) {
    const state = await page.evaluate(() => window.hushrun ? window.hushrun.state() : 'loading');
    if (state === 'failed') fail(`the page says the game cannot run (waiting for ${what})`);
    if (state === 'running') {
      last = await dump(page);
      if (last && test(last)) return last;
      if (last && last.ui.AdClose && last.ui.AdClose.active) await tap(page, 'AdClose');
    }
    await sleep(100);
  }
  fail(`timed out waiting for ${what}` + (last ? ` (frame ${last.frame})` : ' (the game never ran)'));
}

// A tap at the centre of a UI object, in the page's CSS pixels.
async function tap(page, name) {
  const at = await page.evaluate((object) => {
    const centre = window.hushrun.centre(object);
    if (!centre) return null;
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    return [canvas.left + centre[0], canvas.top + centre[1]];
  }, name);
  if (!at) fail(`there is no "${name}" to tap`);
  await page.touchscreen.tap(at[0], at[1]);
}

// Frame intervals as the page sees them, from the browser's animation frames.
async function startFrameClock(page) {
  await page.evaluate(() => {
    window.__frames = [];
    let last = performance.now();
    const tick = (now) => {
      window.__frames.push(now - last);
      last = now;
      if (window.__frames.length < 100000) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
async function frameTimes(page) {
  const frames = await page.evaluate(() => window.__frames.slice(5));
  frames.sort((a, b) => a - b);
  const at = (share) => frames[Math.min(frames.length - 1, Math.floor(share * frames.length))];
  return { count: frames.length, median: at(0.5), p99: at(0.99) };
}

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
  const start = await page.evaluate(() => {
    const centre = window.hushrun.centre('startGameBtn');
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    return [canvas.left + centre[0], canvas.top + centre[1]];
  });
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

async function playLevel(page) {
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

async function main() {
  mkdirSync(out, { recursive: true });
  const { server, url } = await serve();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  try {
    const page = await openPhonePage(browser, url, 'first tab');
    const home = await until(page, 'the home screen',
                             (d) => d.ui.startRoot.active && d.ui.startGameBtn.active);
    const timing = await page.evaluate(() => window.hushrun.timing());
    console.log(`measure: navigation to home screen: ${Math.round(timing.homeShownAt)} ms`);
    if (home.ui.levelText.text !== 'LEVEL 1') fail(`a fresh save starts at ${home.ui.levelText.text}`);
    await checkSecondFinger(page);
    console.log('a second finger on the glass pressed nothing');
    const pressed = await playLevel(page);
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

main().catch((error) => {
  console.error(`browser test FAILED: ${error instanceof Failure ? error.message : error.stack}`);
  console.error('--- the browser\'s console ---');
  for (const line of consoleLines) console.error(line);
  writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
  process.exit(1);
});
