// SPDX-License-Identifier: MIT
// What every browser test of the web build shares: the command line (--build, --chromium,
// --out), the page served from the build folder on the loopback address, Debian's chromium
// headless on SwiftShader, a phone's viewport, and the page's QA hooks (window.hushrun) read
// and tapped as a player's finger would. A test's body runs inside `runBrowserTest`, which
// prints the browser's console when it fails.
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
export const repo = path.resolve(here, '../..');

export function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
export const build = path.resolve(option('--build', path.join(repo, 'build/web')));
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
export const kStepTimeoutMs = 90_000;
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                        isLandscape: false };

const consoleLines = [];
class Failure extends Error {}
export function fail(message) { throw new Failure(message); }
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

// Serves `dir` (the build folder by default) on the loopback address; `port` reuses one that an
// earlier server of the same test had, so that the page keeps its origin (and its storage).
export async function serve({ dir = build, port } = {}) {
  port = port || await freePort();
  const server = spawn(path.join(repo, 'scripts/serve-web.sh'), ['--port', String(port), '--dir', dir],
                       { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const response = await fetch(url);
      if (response.ok) return { server, url, port };
    } catch { /* not up yet */ }
    if (server.exitCode !== null) break;
    await sleep(100);
  }
  server.kill();
  fail(`scripts/serve-web.sh did not serve ${dir}: ${errors}`);
}

export async function launchBrowser(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}

export function watch(page, name) {
  page.on('console', (message) => consoleLines.push(`[${name}] ${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => consoleLines.push(`[${name}] page error: ${error.message}`));
}

export async function openPhonePage(browser, url, name) {
  const page = await browser.newPage();
  watch(page, name);
  await page.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// The state dump; with a section's name ('runner') only that section, which costs the page far
// less: for polling while frames are timed.
export const dump = (page, section) =>
  page.evaluate((only) => window.hushrun && window.hushrun.dump(only), section);

// Waits until `test(dump)` holds, closing any advertisement that covers the screen meanwhile,
// as a player would.
export async function until(page, what, test, timeoutMs = kStepTimeoutMs) {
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

// From navigation to the home screen's first frame on the glass, in ms, as the page counts it
// (an animation frame after the game shows the home screen, so it can lag the dump a little).
export async function homeShownAt(page) {
  const start = Date.now();
  for (;;) {
    const at = await page.evaluate(() => window.hushrun && window.hushrun.timing().homeShownAt);
    if (at !== null && at !== undefined) return at;
    if (Date.now() - start > kStepTimeoutMs) fail('the page never told when the home screen showed');
    await sleep(50);
  }
}

// Where the centre of a UI object is, in the page's CSS pixels.
export async function centreOf(page, name) {
  const at = await page.evaluate((object) => {
    const centre = window.hushrun.centre(object);
    if (!centre) return null;
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    return [canvas.left + centre[0], canvas.top + centre[1]];
  }, name);
  if (!at) fail(`there is no "${name}" to tap`);
  return at;
}

// A tap at the centre of a UI object.
export async function tap(page, name) {
  const at = await centreOf(page, name);
  await page.touchscreen.tap(at[0], at[1]);
}

// Frame intervals as the page sees them, from the browser's animation frames; `since` (ms of the
// page's clock) keeps only the frames that ended after it.
export async function startFrameClock(page) {
  await page.evaluate(() => {
    window.__frames = [];
    window.__frameEnds = [];
    let last = performance.now();
    const tick = (now) => {
      window.__frames.push(now - last);
      window.__frameEnds.push(now);
      last = now;
      if (window.__frames.length < 100000) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
export async function frameTimes(page, since = -Infinity) {
  const frames = await page.evaluate((after) =>
    window.__frames.slice(5).filter((ms, i) => window.__frameEnds[i + 5] > after), since);
  frames.sort((a, b) => a - b);
  const at = (share) => frames[Math.min(frames.length - 1, Math.floor(share * frames.length))];
  // late: frames that missed the display's refresh (a 60 Hz one, with room for jitter).
  return { count: frames.length, median: at(0.5), p99: at(0.99),
           late: frames.filter((ms) => ms > 25).length };
}

// Runs a browser test's body with its output folder made; on a failure prints why and the
// browser's console (also kept in the output folder) and exits with 1.
export async function runBrowserTest(name, body) {
  const out = path.resolve(option('--out', path.join(build, name)));
  mkdirSync(out, { recursive: true });
  try {
    await body(out);
  } catch (error) {
    console.error(`${name} FAILED: ${error instanceof Failure ? error.message : error.stack}`);
    console.error('--- the browser\'s console ---');
    for (const line of consoleLines) console.error(line);
    writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
    process.exit(1);
  }
}
