// SPDX-License-Identifier: MIT
// How the page holds up on a slow phone: Debian's chromium, headless on SwiftShader, held as a
// phone (390 x 844 at three pixels a point), once as it is and once with its CPU slowed four
// times (a mid-range phone, through the DevTools protocol). Each way, from a warm cache (the page
// loaded once before in the same browser): the time from navigation to a playable home screen,
// then level 1 played by tapping, as a player would, with the frame times of the running level.
// A benchmark: it prints "measure: ..." lines and fails only if the game does not run.
//   node tests/web/browser_bench.mjs --build build/web [--chromium PATH] [--out FOLDER]
//     [--seconds N]   how long a level is timed (default 20)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { build, dump, fail, frameTimes, homeShownAt, kPhone, launchBrowser, option, runBrowserTest, serve,
         sleep, startFrameClock, tap, until, watch } from './harness.mjs';

const kSlowPhone = 4;  // DevTools' "mid-tier mobile"
const kLevelSeconds = Number(option('--seconds', '20'));

// What a player downloads: the page's files, each as gzip -9 would send it.
function downloadSize() {
  let raw = 0;
  let packed = 0;
  for (const name of readdirSync(build)) {
    const file = path.join(build, name);
    if (!statSync(file).isFile() || !/\.(html|js|wasm|data|png|json|webmanifest)$/.test(name)) continue;
    const bytes = readFileSync(file);
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

// A page held as a phone, its CPU slowed `rate` times from before it navigates.
async function openSlowed(browser, url, name, rate) {
  const page = await browser.newPage();
  watch(page, name);
  page.ratioChoices = [];  // the page's frame budget, when it draws lighter
  page.on('console', (message) => {
    if (message.text().includes('pixels a point')) page.ratioChoices.push(message.text());
  });
  await page.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
  // How long the page's own frames keep the main thread (the game's frame, its GL calls
  // included), apart from what the GPU process does with them.
  await page.evaluateOnNewDocument(() => {
    // When the frame budget last drew the canvas lighter, on the page's clock.
    const warn = console.warn.bind(console);
    window.__lastRatioStep = -Infinity;
    console.warn = (...parts) => {
      if (String(parts[0]).includes('pixels a point')) window.__lastRatioStep = performance.now();
      warn(...parts);
    };
    const request = window.requestAnimationFrame.bind(window);
    window.__frameWork = new Map();  // by the animation frame's time: all of its callbacks
    window.requestAnimationFrame = (callback) => request((now) => {
      const begin = performance.now();
      try {
        callback(now);
      } finally {
        window.__frameWork.set(now, (window.__frameWork.get(now) || 0) + performance.now() - begin);
      }
    });
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// From navigation to the home screen showing START, in ms, as the page counts it.
async function homeScreen(page) {
  await until(page, 'the home screen', (d) => d.ui.startRoot.active && d.ui.startGameBtn.active);
  return homeShownAt(page);
}

// Level 1 by touch for kLevelSeconds (or until it ends), the frames timed while it runs. Only
// the runner's section of the dump is polled, and not often: the whole dump would cost a slowed
// page most of a frame each time.
async function playTimed(page) {
  await tap(page, 'startGameBtn');
  await until(page, 'the run to start', (d) => d.runner.IsRun);
  await startFrameClock(page);
  const start = Date.now();
  let presses = 0;
  while (Date.now() - start < kLevelSeconds * 1000) {
    const { runner } = await dump(page, 'runner');
    if (!runner.IsRun) break;
    if (runner.NeedChange && runner.AimType !== runner.NowType) {
      const button = await page.evaluate((mode) => window.hushrun.button(mode), runner.AimType);
      if (!button) fail(`no button for ${runner.AimType}`);
      await tap(page, button);
      presses++;
      await sleep(150);
      continue;
    }
    await sleep(100);
  }
  const frames = await frameTimes(page);
  frames.settled = await frameTimes(page, await page.evaluate(() => window.__lastRatioStep));
  const after = await dump(page);
  if (after.ui.failNode.active || after.ui.LevelFailUI.active) fail('level 1 was lost');
  if (!after.runner.IsRun && !after.ui.winNode.active) fail('level 1 stopped running');
  if (presses === 0) fail('level 1 asked for no button in its timed part');
  return frames;
}

// The canvas holds as many pixels as the last ratio the page told of (the device's when none).
async function checkCanvasRatio(page, choices) {
  const told = /drawn at ([0-9.]+) pixels a point/.exec(choices[choices.length - 1] || '');
  const ratio = told ? Number(told[1]) : kPhone.deviceScaleFactor;
  const canvas = await page.evaluate(() => {
    const element = document.getElementById('canvas');
    return { pixels: element.width, points: element.getBoundingClientRect().width };
  });
  if (Math.abs(canvas.pixels - canvas.points * ratio) > 1.5)
    fail(`the canvas is ${canvas.pixels} pixels wide over ${canvas.points} points, not at ${ratio} a point`);
}

async function measure(browser, url, rate) {
  const label = rate === 1 ? 'unthrottled' : `CPU ${rate}x slower`;
  const page = await openSlowed(browser, url, label, rate);
  const home = await homeScreen(page);
  const frames = await playTimed(page);
  const work = await page.evaluate(() => {
    const all = [...window.__frameWork.values()].slice(-2000).sort((a, b) => a - b);
    return { median: all[Math.floor(all.length / 2)], p99: all[Math.floor(all.length * 0.99)] };
  });
  const choices = page.ratioChoices;
  await checkCanvasRatio(page, choices);
  await page.close();  // one tab at a time on a save
  return { label, home, frames, work, choices };
}

async function main() {
  const { server, url } = await serve();
  const browser = await launchBrowser();
  try {
    // The first load fills the HTTP cache; every measured one starts from it.
    const cold = await openSlowed(browser, url, 'cold', 1);
    const coldHome = await homeScreen(cold);
    await cold.close();
    console.log(`measure: navigation to home screen, cold cache, unthrottled: ${Math.round(coldHome)} ms`);
    const results = [];
    for (const rate of [1, kSlowPhone]) results.push(await measure(browser, url, rate));
    for (const { label, home, frames, work, choices } of results) {
      console.log(`measure: navigation to home screen, warm cache, ${label}: ${Math.round(home)} ms`);
      console.log(`measure: level 1 frame time, ${label}: median ${frames.median.toFixed(1)} ms, ` +
                  `p99 ${frames.p99.toFixed(1)} ms over ${frames.count} frames, ` +
                  `${(100 * frames.late / frames.count).toFixed(1)}% late`);
      const { settled } = frames;
      if (choices.length > 0 && settled.count > 0)
        console.log(`measure: level 1 frame time, ${label}, after the last lighter ratio: median ` +
                    `${settled.median.toFixed(1)} ms, p99 ${settled.p99.toFixed(1)} ms over ` +
                    `${settled.count} frames, ${(100 * settled.late / settled.count).toFixed(1)}% late`);
      console.log(`measure: main thread in a frame's callbacks, ${label}: median ` +
                  `${work.median.toFixed(1)} ms, p99 ${work.p99.toFixed(1)} ms`);
      for (const choice of choices) console.log(`measure: ${label}: ${choice}`);
    }
    const size = downloadSize();
    console.log(`measure: download: ${(size.packed / 1e6).toFixed(2)} MB with gzip -9 ` +
                `(${(size.raw / 1e6).toFixed(2)} MB as served)`);
  } finally {
    await browser.close();
    server.kill();
  }
}

await runBrowserTest('browser-bench', main);
