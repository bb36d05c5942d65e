// SPDX-License-Identifier: MIT
// The page as a phone's app, in Debian's chromium held as a phone (see harness.mjs): the service
// worker takes the page over on the first visit, and chromium finds it installable; the settings
// window's line about the save's keeping matches what the browser answered, and its volume is
// turned down (a stored value); with the server taken down, a reload plays from the worker's
// cache; a new build that the host serves only in part is refused; the whole new build is
// offered as "A new version is ready — restart", and only the tap on it brings it in, with the
// old build's cache gone and the volume still down; a browser without service workers plays.
// Figures for the report are printed as "measure: ..." lines.
//   node tests/web/browser_app_test.mjs --build build/web [--chromium PATH] [--out FOLDER]
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { build, fail, kPhone, kStepTimeoutMs, launchBrowser, openPhonePage, repo, runBrowserTest,
         serve, sleep, tap, until, watch } from './harness.mjs';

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
// worker written again by the build's own generator; `finish()` puts the changed page in place,
// so that until then the host serves the new worker beside the old page, as one caught halfway
// through an upload would.
function anotherBuild() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'hushrun-next-build-'));
  cpSync(build, dir, { recursive: true, filter: (file) => !/\/(CMakeFiles|src|tests|bin|share)$/.test(file) });
  const page = path.join(dir, 'index.html');
  const old = readFileSync(page);
  appendFileSync(page, '<!-- the next build -->\n');
  const changed = readFileSync(page);
  execFileSync('cmake', [`-DPAGE_DIR=${dir}`, '-P', path.join(repo, 'cmake/WebServiceWorker.cmake')]);
  writeFileSync(page, old);
  return { dir, finish: () => writeFileSync(page, changed) };
}

async function stop(server) {
  if (server.exitCode !== null) return;
  await new Promise((resolve) => { server.once('exit', resolve); server.kill(); });
}

// The settings window: its line about the save's keeping, then the volume a step down.
async function turnVolumeDown(page, out, browserName) {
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
  await page.screenshot({ path: path.join(out, `settings-${answer}.png`) });
  console.log(`measure: persistent storage in ${browserName}: ${answer === 'kept' ? 'granted' : 'refused'};` +
              ` the settings window's line is ${line.active ? 'shown' : 'hidden'}`);
  const before = open.prefs.Master === undefined ? 100 : open.prefs.Master;
  await tap(page, 'masterDown');
  const turned = await until(page, 'the volume a step down', (d) => d.prefs.Master === before - 10);
  await tap(page, 'closeWindowBtn');
  await until(page, 'the settings window closed', (d) => !d.settings.open);
  return turned.prefs.Master;
}

async function main(out) {
  const served = await serve();
  const { port, url } = served;
  let { server } = served;
  const browser = await launchBrowser();
  let next = null;
  try {
    const page = await openPhonePage(browser, url, 'app');
    await until(page, 'the home screen', (d) => d.ui.startRoot.active);
    const onlineAt = await waitFor(page, 'the home screen drawn', () => window.hushrun.timing().homeShownAt);
    console.log(`measure: first visit, from the network, navigation to home screen: ${Math.round(onlineAt)} ms`);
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
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    await cdp.detach();
    if (installabilityErrors.length) fail(`chromium would not install it: ${JSON.stringify(installabilityErrors)}`);
    console.log('chromium finds the page installable');

    let volume = await turnVolumeDown(page, out, 'headless chromium');
    await waitFor(page, 'the save handed to IndexedDB', () =>
      new Promise((resolve) => window.Module.hushrunSave.whenSaved(resolve, 1000)));

    // No network: the page, the program and the content come from the worker's cache.
    await stop(server);
    await page.reload({ waitUntil: 'load' });
    const offline = await until(page, 'the home screen with the server down', (d) => d.ui.startRoot.active);
    if (offline.prefs.Master !== volume) fail(`offline the volume is ${offline.prefs.Master}, not ${volume}`);
    const shownAt = await waitFor(page, 'the home screen drawn', () => window.hushrun.timing().homeShownAt);
    console.log(`measure: offline, from the worker's cache, navigation to home screen: ${Math.round(shownAt)} ms`);
    if (await page.evaluate(() => window.hushrunApp.updateOffered())) fail('a restart is offered offline');

    // A new build halfway up: its worker is refused, the old build plays on and offers nothing.
    next = anotherBuild();
    ({ server } = await serve({ dir: next.dir, port }));
    await page.reload({ waitUntil: 'load' });
    await until(page, 'the home screen of the old build', (d) => d.ui.startRoot.active);
    await waitFor(page, 'the half-uploaded build to be refused', () => window.hushrunApp.updatesRefused() > 0);
    if (await page.evaluate(() => window.hushrunApp.updateOffered()))
      fail('a build whose page did not match its worker was offered');
    if ((await cacheNames(page)).length !== 1) fail(`a refused build left a cache: ${await cacheNames(page)}`);
    console.log('a new worker beside the old page was refused; the old build plays on');

    // The whole new build: offered, and nothing changes until the player taps.
    next.finish();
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

    // The volume down once more and the restart tapped at once: that commit too reaches the new
    // build.
    await tap(page, 'settingBtn');
    await until(page, 'the settings panel', (d) => d.ui.settingNode.active);
    await tap(page, 'settingWindowBtn');
    await until(page, 'the settings window', (d) => d.settings.open);
    await tap(page, 'masterDown');
    const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: kStepTimeoutMs });
    await page.touchscreen.tap(strip.x, strip.y);
    await reloaded;
    volume -= 10;
    const after = await until(page, 'the home screen of the new build', (d) => d.ui.startRoot.active);
    const now = await waitFor(page, 'the new worker in control', () => window.hushrunApp.version());
    if (now === first) fail(`the tap left build ${first} in control`);
    const served = await page.evaluate(() => fetch('index.html').then((response) => response.text()));
    if (!served.includes('<!-- the next build -->')) fail('the page is not the new build');
    const caches = await cacheNames(page);
    if (caches.length !== 1 || !caches[0].endsWith(now)) fail(`the caches after the update: ${JSON.stringify(caches)}`);
    if (after.prefs.Master !== volume) fail(`the new build finds the volume at ${after.prefs.Master}, not ${volume}`);
    console.log(`tapped: build ${now} in control, caches ${JSON.stringify(caches)}, the volume still ${volume}`);
    await page.close();

    // A browser without service workers plays the page as it is; this one keeps the save for
    // good, and the settings window says nothing of it.
    const plain = await browser.createBrowserContext();
    const bare = await plain.newPage();
    watch(bare, 'no service workers');
    await bare.evaluateOnNewDocument(() => {
      delete Navigator.prototype.serviceWorker;
      StorageManager.prototype.persist = () => Promise.resolve(true);
    });
    await bare.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
    await bare.goto(url, { waitUntil: 'load' });
    await until(bare, 'the home screen without service workers', (d) => d.ui.startRoot.active);
    await turnVolumeDown(bare, out, 'a browser that grants it');
    if (await bare.evaluate(() => window.hushrun.keeping()) !== 'kept') fail('a granted keeping was not heard');
    await plain.close();
    console.log('without service workers the game plays as a plain page');
    console.log('browser app test passed');
  } finally {
    await browser.close();
    await stop(server);
    if (next) rmSync(next.dir, { recursive: true, force: true });
  }
}

await runBrowserTest('browser-app-test', main);
