// Plays the web page in the system's Chromium, by touch, as a new player would: the summon,
// SELECT, PLAY, matchmaking, a match steered by dragging a finger (a second finger tapping
// meanwhile), the result and NEXT; then a reload, a browser restart and an offline start must
// each find the progress kept. Any page error or console error fails the run.
//
//   node play.mjs [--site DIR] [--screenshots DIR] [--benchmark N]
//
// Instead of the road, --screenshots saves the page at a phone's landscape size (844 × 390 at
// pixel ratio 3) and at 1280 × 720, and --benchmark runs the game's frame benchmark in the page
// and prints its line. The closing line is "web: N passed, N failed".
import { mkdtempSync, rmSync, existsSync, mkdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { site, option, MINUTE, sleep, findChromium, serve, Browser, results, step, noProblems, tally } from './harness.mjs';
import { touchChecks } from './touch.mjs';
import { typingChecks } from './typing.mjs';
import { saveChecks } from './saves.mjs';
import { frameChecks } from './frame.mjs';

const shots = option('--screenshots', '');
const benchmarkFrames = Number(option('--benchmark', '0'));

async function road(browser, address) {
  let page;
  let before;
  const ok = await step('first visit loads the lobby (navigation mesh built and cached)', async () => {
    page = await browser.open();
    await page.goto(`${address}?autopilot=12&seed=3`);
    const t = await browser.loaded(6 * MINUTE);
    noProblems(browser);
    return `${((t.lobby - t.started) / 1000).toFixed(1)} s from the first byte to the lobby`;
  }) && await step('a new player is given a boss on the summon screen and SELECTs it by a tap', async () => {
    const fresh = await browser.json('HordeWebProgress');
    if (fresh.selectedBossId !== 0) throw new Error(`a new player already has boss ${fresh.selectedBossId}`);
    await browser.tap('SELECT', 2 * MINUTE);
    await browser.button('PLAY', MINUTE);
    const p = await browser.json('HordeWebProgress');
    if (!(p.selectedBossId > 0) || p.obtainedZombies !== 1) throw new Error(`no boss chosen: ${JSON.stringify(p)}`);
    noProblems(browser);
    return `boss ${p.selectedBossId}, ${p.coin} coins left`;
  }) && await step('PLAY goes through matchmaking into a match', async () => {
    await browser.tap('PLAY');
    await page.waitForFunction(() => Module._HordeWebInMatch() === 1, null, { timeout: 3 * MINUTE, polling: 250 });
    noProblems(browser);
  }) && await step('a finger dragged in the lower left steers the boss, while a second finger taps', async () => {
    const size = page.viewportSize();
    // Past the countdown, so the boss can move.
    await page.waitForFunction(() => { const m = JSON.parse(Module.ccall('HordeWebMatch', 'string')); return m.time > 0.5 && 'x' in m; },
      null, { timeout: 2 * MINUTE, polling: 200 });
    const from = await browser.json('HordeWebMatch');
    const start = { x: size.width * 0.16, y: size.height * 0.72, id: 1 };
    await browser.touch('touchStart', [start]);
    let finger = { ...start };
    for (let i = 1; i <= 30; ++i) {
      finger = { x: start.x + i * 2, y: start.y - i * 1.5, id: 1 };
      await browser.touch('touchMove', [finger]);
      await sleep(50);
    }
    // A second finger comes and goes on the right half while the first one holds its place.
    const other = { x: size.width * 0.8, y: size.height * 0.4, id: 2 };
    await browser.touch('touchStart', [finger, other]);
    await sleep(120);
    await browser.touch('touchEnd', [finger]);
    for (let i = 0; i < 40; ++i) { await browser.touch('touchMove', [finger]); await sleep(50); }
    await browser.touch('touchEnd', []);
    const to = await browser.json('HordeWebMatch');
    const moved = Math.hypot(to.x - from.x, to.z - from.z);
    if (!(moved > 1)) throw new Error(`the boss moved ${moved.toFixed(2)} m in about 4 s of steering`);
    noProblems(browser);
    return `moved ${moved.toFixed(1)} m`;
  }) && await step('the match runs to its result and NEXT returns to the lobby', async () => {
    await browser.tap('NEXT', 20 * MINUTE);
    await browser.button('PLAY', 2 * MINUTE);
    before = await browser.json('HordeWebProgress');
    noProblems(browser);
    return `${before.coin} coins, total horde ${before.totalMinion}`;
  });
  return ok ? before : null;
}

async function kept(browser, address, before) {
  const same = async () => {
    await browser.loaded(3 * MINUTE);
    await browser.button('PLAY', MINUTE);
    const now = await browser.json('HordeWebProgress');
    if (JSON.stringify(now) !== JSON.stringify(before)) throw new Error(`progress was ${JSON.stringify(before)}, now ${JSON.stringify(now)}`);
    noProblems(browser);
  };
  await step('a reload keeps the progress and reaches the lobby quickly', async () => {
    // Hidden first, as a phone switching apps would: the page writes its storage then too.
    await browser.page.reload();
    // Usable: the lobby's PLAY takes a tap.
    const usable = await (await browser.page.waitForFunction(() => window.hordeTimes && window.hordeTimes.firstFrame > 0 &&
      window.Module && Module.ccall && Module.ccall('HordeWebFindButton', 'string', ['string'], ['PLAY']) !== '' &&
      performance.now() - window.hordeTimes.firstFrame, null, { timeout: 3 * MINUTE, polling: 50 })).jsonValue();
    await same();
    return `${(usable / 1000).toFixed(2)} s from the first frame to a lobby whose PLAY takes a tap`;
  });
  await step("the browser's Back opens the game's quit question, and Back again closes it", async () => {
    await browser.button('PLAY', MINUTE);
    await browser.page.goBack();
    await browser.button('OK', 20_000);
    await browser.page.goBack();
    const end = Date.now() + 20_000;
    while (await browser.call('HordeWebFindButton', 'OK')) {
      if (Date.now() > end) throw new Error('the quit question stays open');
      await sleep(250);
    }
    await browser.button('PLAY', 20_000);
    noProblems(browser);
  });
  await step('a browser restart keeps the progress', async () => {
    await browser.close();
    const page = await browser.open();
    await page.goto(address);
    await same();
  });
  await step('after the first visit the game starts with no network', async () => {
    await browser.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: MINUTE });
    await browser.context.setOffline(true);
    await browser.page.reload();
    await same();
    await browser.context.setOffline(false);
  });
}

async function storageFailure(executablePath, address) {
  await step('storage that fails (no IndexedDB, as in some private windows) is reported once and the game goes on', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'horde-web-'));
    const browser = new Browser(profile, executablePath);
    try {
      const page = await browser.open();
      await page.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }); });
      await page.goto(address);
      await browser.loaded(6 * MINUTE);
      const notice = await page.evaluate(() => { const n = document.getElementById('notice'); return n.classList.contains('hidden') ? '' : n.textContent; });
      if (!/cannot/i.test(notice)) throw new Error(`no notice on the page (it reads "${notice}")`);
      await page.tap('#notice');
      if (!(await page.evaluate(() => document.getElementById('notice').classList.contains('hidden')))) throw new Error('the notice does not close');
      await browser.tap('SELECT', 2 * MINUTE);
      await browser.button('PLAY', MINUTE);
      noProblems(browser);
      return `"${notice}"`;
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
}

async function screenshots(browser, address, folder) {
  mkdirSync(folder, { recursive: true });
  const shots = [
    ['web-phone-summon', { width: 844, height: 390 }, 3, '', null],
    ['web-phone-match', { width: 844, height: 390 }, 3, '?quick-match&autopilot=0&seed=2', 25],
    ['web-desktop-match', { width: 1280, height: 720 }, 1, '?quick-match&autopilot=0&seed=2', 25],
  ];
  for (const [name, viewport, ratio, query, matchTime] of shots) {
    await step(`screenshot ${name} (${viewport.width} × ${viewport.height} at ratio ${ratio})`, async () => {
      await browser.close();
      const page = await browser.open(viewport, ratio);
      await page.goto(`${address}${query}`);
      await browser.loaded(3 * MINUTE);
      if (matchTime) {
        await page.waitForFunction((t) => { const m = JSON.parse(Module.ccall('HordeWebMatch', 'string')); return m.time > t; },
          matchTime, { timeout: 5 * MINUTE, polling: 500 });
      } else {
        await browser.button('SELECT', MINUTE);
        await sleep(1500);
      }
      await page.screenshot({ path: join(folder, `${name}.png`) });
      noProblems(browser);
    });
  }
}

async function benchmark(browser, address, frames) {
  await step(`the frame benchmark in the page (${frames} frames at 1280 × 720)`, async () => {
    const page = await browser.open({ width: 1280, height: 720 }, 1);
    let line = '';
    page.on('console', (m) => { if (/^frames \d+, median/.test(m.text())) line = m.text(); });
    await page.goto(`${address}?benchmark-frames=${frames}&size=1280x720&seed=1`);
    await page.waitForFunction(() => false, null, { timeout: 100 }).catch(() => {});
    const end = Date.now() + 15 * MINUTE;
    while (!line && Date.now() < end) await sleep(500);
    if (!line) throw new Error('no benchmark line within 15 minutes');
    noProblems(browser);
    console.log(line);
    const build = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8'));
    console.log(`compressed download (wasm + data + script): ${(build.download / 1048576).toFixed(2)} MB`);
  });
}

async function main() {
  if (!existsSync(join(site, 'horde.wasm'))) throw new Error(`No web build in ${site}: run scripts/web/build.sh first.`);
  const executablePath = findChromium();
  const { server, address } = await serve();
  const profile = mkdtempSync(join(tmpdir(), 'horde-web-'));
  const browser = new Browser(profile, executablePath);
  try {
    if (benchmarkFrames > 0) {
      await benchmark(browser, address, benchmarkFrames);
    } else if (shots) {
      await screenshots(browser, address, resolve(shots));
    } else {
      const before = await road(browser, address);
      if (before) await kept(browser, address, before);
      else for (let i = 0; i < 4; ++i) { results.push(false); }
      await browser.close();
      await storageFailure(executablePath, address);
      await touchChecks(executablePath, address);
      await typingChecks(executablePath);
      await saveChecks(executablePath, address);
      await frameChecks(browser, address);
    }
  } finally {
    await browser.close().catch(() => {});
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  tally();
}

main().catch((error) => {
  console.log(`FAILED - the browser test could not run: ${error.message}`);
  console.log('web: 0 passed, 1 failed');
  process.exitCode = 1;
});
