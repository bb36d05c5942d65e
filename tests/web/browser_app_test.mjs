// SPDX-License-Identifier: MIT
// The page as a phone's app, in Debian's chromium held as a phone (see harness.mjs): the service
// worker takes the page over on the first visit; the settings window's volume is turned down (a
// stored value), and its line about the save's keeping matches what the browser answered; with
// the server taken down, a reload plays from the worker's cache; a new build served on the same
// origin is offered as "A new version is ready — restart", and only the tap on it brings the new
// build in, with the old build's cache gone and the volume still down.
//   node tests/web/browser_app_test.mjs --build build/web [--chromium PATH] [--out FOLDER]
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { build, centreOf, fail, kStepTimeoutMs, launchBrowser, openPhonePage, repo, runBrowserTest,
         serve, sleep, tap, until } from './harness.mjs';

const kPrompt = 'A new version is ready — restart';
const kKeepingLine = 'This browser may clear your progress when space runs low';  // SaveKeepingNote

async function waitFor(page, what, test, timeoutMs = kStepTimeoutMs) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(test).catch(() => undefined);
    if (value) return value;
    if (Date.now() - start > timeoutMs) fail(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const version = (page) => page.evaluate(() => window.hushrunApp.version());
const cacheNames = (page) => page.evaluate(() => caches.keys());

// Another build of the same game: the page's folder copied, one byte of its page changed, and its
// worker written again by the build's own generator.
function anotherBuild() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'hushrun-next-build-'));
  cpSync(build, dir, { recursive: true, filter: (file) => !/\/(CMakeFiles|src|tests|bin|share)$/.test(file) });
  appendFileSync(path.join(dir, 'index.html'), '<!-- the next build -->\n');
  execFileSync('cmake', [`-DPAGE_DIR=${dir}`, '-P', path.join(repo, 'cmake/WebServiceWorker.cmake')]);
  return dir;
}

async function stop(server) {
  if (server.exitCode !== null) return;
  await new Promise((resolve) => { server.once('exit', resolve); server.kill(); });
}

// The settings window: its line about the save's keeping, then the volume a step down.
async function turnVolumeDown(page, out) {
  await tap(page, 'settingBtn');
  await until(page, 'the settings panel', (d) => d.ui.settingNode.active);
  await tap(page, 'settingWindowBtn');
  const open = await until(page, 'the settings window', (d) => d.settings.open);
  const answer = await waitFor(page, 'the browser to answer whether it keeps the save', () => {
    const answer = window.hushrun.keeping();
    return answer !== 'asking' && answer;
  });
  const line = (await until(page, 'the keeping line to follow the answer', (d) =>
    d.ui.saveKeepingLine && d.ui.saveKeepingLine.active === (answer === 'refused'))).ui.saveKeepingLine;
  if (line.text !== kKeepingLine) fail(`the settings window's line says "${line.text}"`);
  await page.screenshot({ path: path.join(out, 'settings.png') });
  console.log(`measure: persistent storage in headless chromium: ${answer === 'kept' ? 'granted' : 'refused'};` +
              ` the settings window's line is ${line.active ? 'shown' : 'hidden'}`);
  const before = open.prefs.Master === undefined ? 100 : open.prefs.Master;
  await tap(page, 'masterDown');
  const turned = await until(page, 'the volume a step down', (d) => d.prefs.Master === before - 10);
  await tap(page, 'closeWindowBtn');
  await until(page, 'the settings window closed', (d) => !d.settings.open);
  return turned.prefs.Master;
}

async function main(out) {
  let { server, port, url } = await serve();
  const browser = await launchBrowser();
  let next = null;
  try {
    const page = await openPhonePage(browser, url, 'app');
    await until(page, 'the home screen', (d) => d.ui.startRoot.active);
    const first = await waitFor(page, 'the service worker to take the page over',
                                () => window.hushrunApp.version());
    const manifestUrl = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const manifest = await (await fetch(manifestUrl)).json();
    if (manifest.display !== 'standalone' || manifest.orientation !== 'portrait' ||
        !manifest.icons.some((icon) => icon.purpose === 'maskable'))
      fail(`the manifest is not an installable portrait app's: ${JSON.stringify(manifest)}`);
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, manifestUrl));
      if (!response.ok || response.headers.get('content-type') !== 'image/png')
        fail(`the manifest's icon ${icon.src} is not served as a PNG`);
    }
    console.log(`the worker controls the page: build ${first}, caches ${JSON.stringify(await cacheNames(page))}`);

    const volume = await turnVolumeDown(page, out);
    await waitFor(page, 'the save handed to IndexedDB', () =>
      new Promise((resolve) => window.Module.hushrunSave.whenSaved(() => resolve(true))));

    // No network: the page, the program and the content come from the worker's cache.
    await stop(server);
    await page.reload({ waitUntil: 'load' });
    const offline = await until(page, 'the home screen with the server down', (d) => d.ui.startRoot.active);
    if (offline.prefs.Master !== volume) fail(`offline the volume is ${offline.prefs.Master}, not ${volume}`);
    const timing = await page.evaluate(() => window.hushrun.timing());
    console.log(`measure: offline, navigation to home screen: ${Math.round(timing.homeShownAt)} ms`);
    if (await page.evaluate(() => window.hushrunApp.updateOffered())) fail('a restart is offered offline');

    // A new build on the same origin: offered, and nothing changes until the player taps.
    next = anotherBuild();
    ({ server } = await serve({ dir: next, port }));
    await page.reload({ waitUntil: 'load' });
    await until(page, 'the home screen of the old build', (d) => d.ui.startRoot.active);
    await waitFor(page, 'the restart to be offered', () => window.hushrunApp.updateOffered());
    const strip = await page.evaluate(() => {
      const button = document.getElementById('update');
      const box = button.getBoundingClientRect();
      return { text: button.textContent, height: box.height, x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    if (strip.text !== kPrompt) fail(`the page offers "${strip.text}"`);
    if (strip.height < 44) fail(`the restart strip is ${strip.height} CSS px high`);
    await page.screenshot({ path: path.join(out, 'update-offered.png') });
    await sleep(1000);
    if ((await version(page)) !== first) fail('the new build took over before the player tapped');
    console.log(`offered: "${strip.text}", ${strip.height} CSS px high; still build ${first}`);

    const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: kStepTimeoutMs });
    await page.touchscreen.tap(strip.x, strip.y);
    await reloaded;
    const after = await until(page, 'the home screen of the new build', (d) => d.ui.startRoot.active);
    const now = await waitFor(page, 'the new worker in control', () => window.hushrunApp.version());
    if (now === first) fail(`the tap left build ${first} in control`);
    const served = await page.evaluate(() => fetch('index.html').then((response) => response.text()));
    if (!served.includes('<!-- the next build -->')) fail('the page is not the new build');
    const caches = await cacheNames(page);
    if (caches.length !== 1 || !caches[0].endsWith(now)) fail(`the caches after the update: ${JSON.stringify(caches)}`);
    if (after.prefs.Master !== volume) fail(`the new build finds the volume at ${after.prefs.Master}, not ${volume}`);
    console.log(`tapped: build ${now} in control, caches ${JSON.stringify(caches)}, the volume still ${volume}`);
    await centreOf(page, 'startGameBtn');
    console.log('browser app test passed');
  } finally {
    await browser.close();
    await stop(server);
    if (next) rmSync(next, { recursive: true, force: true });
  }
}

await runBrowserTest('browser-app-test', main);
