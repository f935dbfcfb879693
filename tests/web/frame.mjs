// The frame as the player sees it: frames counted by requestAnimationFrame inside the page, side
// by side with an empty WebGL 2 canvas in the same browser on the same cores; and the checks
// that the picture survives what a phone does to it (a lost and restored WebGL context, a turn
// from portrait to landscape).
//
//   taskset -c 0,1 node frame.mjs --measure [--site DIR] [--seconds 10] [--passes] [--only phone|desktop]
//
// --measure prints one line per viewport (844 × 390 at pixel ratio 3, 1280 × 720 at 1): the empty
// canvas's rate, the game's rate in a full-load quick match (seed 2, the boss on autopilot), their
// ratio, the intervals' percentiles, the game's own work per frame, the 3D view's buffer and the
// load average. Pin the command with taskset: Chromium's processes inherit the affinity. --passes
// adds where the GPU time of a frame goes, pass by pass.
// `frameChecks` runs from play.mjs with the rest of the browser test.
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, MINUTE, findChromium, noProblems, option, serve, sleep, step, tally } from './harness.mjs';

const emptyCanvas = readFileSync(fileURLToPath(new URL('./empty-canvas.html', import.meta.url)), 'utf8');

// Serves the empty canvas at the game's own origin, so both pages run under the same browser rules.
async function routeEmptyCanvas(page) {
  await page.route('**/empty-canvas.html*', (route) => route.fulfill({ contentType: 'text/html', body: emptyCanvas }));
}

// requestAnimationFrame's timestamps over `seconds`, taken inside the page.
export function frameTimes(page, seconds) {
  return page.evaluate((ms) => new Promise((done) => {
    const times = [];
    const tick = (now) => {
      times.push(now);
      if (now - times[0] < ms) requestAnimationFrame(tick);
      else done(times);
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

// The nearest-rank percentile, as the game's own benchmark takes it.
function percentile(values, percent) {
  if (!values.length) return 0;
  const sorted = [...values].sort((a, b) => a - b);
  const rank = Math.max(1, Math.ceil((percent / 100) * sorted.length));
  return sorted[Math.min(rank, sorted.length) - 1];
}

export function summarise(times) {
  const intervals = [];
  for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
  const span = times[times.length - 1] - times[0];
  return {
    frames: intervals.length,
    fps: span > 0 ? (intervals.length * 1000) / span : 0,
    median: percentile(intervals, 50),
    p95: percentile(intervals, 95),
    p99: percentile(intervals, 99),
  };
}

const describe = (s) => `${s.fps.toFixed(1)} fps (median ${s.median.toFixed(1)} ms, p95 ${s.p95.toFixed(1)}, p99 ${s.p99.toFixed(1)})`;

function cores() {
  const line = readFileSync('/proc/self/status', 'utf8').split('\n').find((l) => l.startsWith('Cpus_allowed_list'));
  return line ? line.split(':')[1].trim() : '?';
}

const load = () => loadavg().map((x) => x.toFixed(1)).join(' ');

// The game's own account of its frames, when the build has the hook.
async function gameFrame(browser) {
  const has = await browser.page.evaluate(() => !!(window.Module && Module._HordeWebFrame));
  return has ? browser.json('HordeWebFrame') : null;
}

async function waitForMatch(browser, seconds, timeout) {
  await browser.page.waitForFunction((t) => {
    if (!window.Module || !Module._HordeWebMatch) return false;
    const m = JSON.parse(Module.ccall('HordeWebMatch', 'string'));
    return m.time > t;
  }, seconds, { timeout, polling: 500 });
}

// Where one frame's GPU time goes, pass by pass, over `seconds` of frames.
async function passes(browser, seconds) {
  const has = await browser.page.evaluate(() => !!(window.Module && Module._HordeWebPassTiming));
  if (!has) return 'this build cannot time its passes';
  await browser.page.evaluate(() => Module._HordeWebPassTiming(1));
  await sleep(seconds * 1000);
  const t = await browser.json('HordeWebPassTimes');
  await browser.page.evaluate(() => Module._HordeWebPassTiming(0));
  const n = Math.max(t.frames, 1);
  const ms = (x) => (x / n).toFixed(2);
  const mp = (k) => (t.uiPixels ? ` ${(t.uiPixels[k] / n / 1e6).toFixed(2)} MP` : '');
  const ui = ['panels', 'images', 'splashes/vignettes/fills', 'text'].map((name, k) => `${name} ${ms(t.ui[k])} (${(t.uiDraws[k] / n).toFixed(1)} draws${mp(k)})`);
  const meshes = (t.meshes || []).sort((a, b) => b[2] - a[2]).slice(0, 8)
    .map(([name, program, time, count]) => `${name}/${program} ${ms(time)} (${Math.round(count / n)})`).join(', ');
  return `meshes by cost: ${meshes}\n  per frame over ${t.frames} frames, ms: minimap ${ms(t.offscreen)}, 3D opaque ${ms(t.opaque)}, sky ${ms(t.sky)}, ` +
    `blended meshes ${ms(t.blended)}, lines/particles ${ms(t.effects)}, stretch ${ms(t.stretch)}, UI: ${ui.join(', ')}`;
}

async function measure() {
  const seconds = Number(option('--seconds', '10'));
  const only = option('--only', '');
  const withPasses = process.argv.includes('--passes');
  const viewports = [
    ['phone', { width: 844, height: 390 }, 3],
    ['desktop', { width: 1280, height: 720 }, 1],
  ].filter(([name]) => !only || name === only);
  const executablePath = findChromium();
  const { server, address } = await serve();
  console.log(`cores ${cores()}, ${seconds} s of requestAnimationFrame each`);
  try {
    for (const [name, viewport, ratio] of viewports) {
      const profile = mkdtempSync(join(tmpdir(), 'horde-frame-'));
      const browser = new Browser(profile, executablePath);
      try {
        const page = await browser.open(viewport, ratio);
        await routeEmptyCanvas(page);
        await page.goto(`${address}empty-canvas.html`);
        await page.waitForFunction(() => window.emptyCanvasReady);
        await sleep(2000);
        const loadEmpty = load();
        const empty = summarise(await frameTimes(page, seconds));
        await page.goto(`${address}?quick-match&seed=2&autopilot=0${option('--query', '')}`);
        await browser.loaded(5 * MINUTE);
        await waitForMatch(browser, 25, 5 * MINUTE);
        const sceneScale = option('--scene-scale', '');
        if (sceneScale) await page.evaluate((m) => Module._HordeWebSceneScale(m), Number(sceneScale));
        await sleep(1000);
        const loadGame = load();
        const game = summarise(await frameTimes(page, seconds));
        const own = await gameFrame(browser);
        const match = await browser.json('HordeWebMatch');
        console.log(`${name} ${viewport.width} × ${viewport.height} at ${ratio}: empty canvas ${describe(empty)} [load ${loadEmpty}]; ` +
          `game ${describe(game)} [load ${loadGame}]; ratio ${(game.fps / Math.max(empty.fps, 1e-9)).toFixed(3)}` +
          (own ? `; game work median ${own.workMedian.toFixed(2)} ms, p95 ${own.workP95.toFixed(2)}; 3D view ${own.scene.join(' × ')} of ${own.drawable.join(' × ')} (scale ${own.sceneScale.toFixed(2)}); ${own.triangles} triangles, ${own.instances} meshes, ${own.drawCalls} draws` : '') +
          (match.ended ? '; the match had ended' : ''));
        if (withPasses) console.log(`  ${name} passes: ${await passes(browser, 4)}`);
        noProblems(browser);
      } finally {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    server.kill();
  }
}

// Loses the page's WebGL context, waits, gives it back; the game must skip the frames between and
// draw again afterwards.
async function loseAndRestore(page) {
  return page.evaluate(async () => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    const lose = gl.getExtension('WEBGL_lose_context');
    if (!lose) throw new Error('no WEBGL_lose_context');
    const before = JSON.parse(Module.ccall('HordeWebFrame', 'string'));
    lose.loseContext();
    await new Promise((r) => setTimeout(r, 800));
    const during = JSON.parse(Module.ccall('HordeWebFrame', 'string'));
    lose.restoreContext();
    await new Promise((r) => setTimeout(r, 1500));
    const after = JSON.parse(Module.ccall('HordeWebFrame', 'string'));
    return { before, during, after, lost: gl.isContextLost() };
  });
}

// Whether the canvas shows something other than one flat colour, read through a screenshot.
async function drawsSomething(page) {
  const png = await page.screenshot();
  // A flat picture compresses to almost nothing; the lobby or a match never does.
  return png.length > 20_000;
}

// For play.mjs: a lost and restored context in the lobby and in a match, and a phone turned.
export async function frameChecks(browser, address) {
  await step('a lost WebGL context in the lobby and in a match comes back with the game where it was', async () => {
    await browser.close();
    const page = await browser.open({ width: 844, height: 390 }, 3);
    // The lobby's first screen: a new player's summon with its SELECT, or the title's PLAY.
    await page.goto(address);
    await browser.loaded(3 * MINUTE);
    const lobbyButton = async (timeout) => {
      const end = Date.now() + timeout;
      for (;;) {
        for (const label of ['PLAY', 'SELECT']) if (await browser.call('HordeWebFindButton', label)) return label;
        if (Date.now() > end) throw new Error(`neither PLAY nor SELECT to tap within ${timeout / 1000} s`);
        await sleep(250);
      }
    };
    const label = await lobbyButton(MINUTE);
    const progress = await browser.json('HordeWebProgress');
    const lobby = await loseAndRestore(page);
    if (lobby.lost) throw new Error('the context did not come back in the lobby');
    if (!lobby.during.contextLost || !(lobby.during.skipped > lobby.before.skipped)) throw new Error('frames were not skipped while the context was gone');
    if (lobby.after.restored !== 1) throw new Error(`the game rebuilt its GL objects ${lobby.after.restored} times, not once`);
    if (!(lobby.after.frames > lobby.during.frames)) throw new Error('no frame was drawn after the restore');
    await browser.button(label, 10_000);  // the screen is still there, and still takes a tap
    if (!(await drawsSomething(page))) throw new Error('the lobby is blank after the restore');
    if (JSON.stringify(await browser.json('HordeWebProgress')) !== JSON.stringify(progress)) throw new Error('progress changed in the lobby');

    await page.goto(`${address}?quick-match&seed=3&autopilot=0`);
    await browser.loaded(3 * MINUTE);
    await waitForMatch(browser, 5, 3 * MINUTE);
    const before = await browser.json('HordeWebProgress');
    const matchBefore = await browser.json('HordeWebMatch');
    const inMatch = await loseAndRestore(page);
    if (inMatch.lost || inMatch.after.restored !== 1) throw new Error('the context did not come back in the match');
    await sleep(1500);
    const matchAfter = await browser.json('HordeWebMatch');
    if (!(matchAfter.time > matchBefore.time)) throw new Error(`the match stood still (${matchBefore.time} → ${matchAfter.time})`);
    // The game waits while the context is gone: the match's clock does not run on meanwhile.
    if (matchAfter.time - matchBefore.time > 3.5) throw new Error(`the match ran on while the context was gone (${matchBefore.time} → ${matchAfter.time})`);
    if (!(await drawsSomething(page))) throw new Error('the match is blank after the restore');
    if (JSON.stringify(await browser.json('HordeWebProgress')) !== JSON.stringify(before)) throw new Error('progress changed in the match');
    noProblems(browser);
    return `match time ${matchBefore.time.toFixed(1)} → ${matchAfter.time.toFixed(1)} s over ${(inMatch.during.skipped - inMatch.before.skipped)} skipped frames and the restore`;
  });

  await step('turning the phone resizes the 3D view\'s buffer within two frames', async () => {
    await browser.close();
    const page = await browser.open({ width: 390, height: 844 }, 3);
    await page.goto(`${address}?quick-match&seed=3&autopilot=0`);
    await browser.loaded(3 * MINUTE);
    await waitForMatch(browser, 2, 3 * MINUTE);
    const upright = await browser.json('HordeWebFrame');
    await page.setViewportSize({ width: 844, height: 390 });
    // Two animation frames after the turn.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(r)))));
    const turned = await browser.json('HordeWebFrame');
    const [w, h] = turned.scene;
    const [dw, dh] = turned.drawable;
    const ratio = await page.evaluate(() => devicePixelRatio);  // the canvas's, capped by the page
    if (dw !== Math.round(844 * ratio) || dh !== Math.round(390 * ratio)) throw new Error(`the drawable is ${dw} × ${dh}, not the landscape's at ${ratio}`);
    if (w < 844 || h < 390) throw new Error(`the 3D view is ${w} × ${h}, under one pixel per CSS pixel`);
    if (Math.abs(w / h - dw / dh) > 0.01) throw new Error(`the 3D view is ${w} × ${h}, not of the landscape's shape (portrait ${upright.scene.join(' × ')})`);
    noProblems(browser);
    return `3D view ${upright.scene.join(' × ')} upright, ${w} × ${h} turned`;
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv.includes('--measure')) {
    measure().catch((error) => { console.log(`FAILED - the measure could not run: ${error.message}`); process.exitCode = 1; });
  } else {
    // The checks alone, for working on them.
    (async () => {
      const executablePath = findChromium();
      const { server, address } = await serve();
      const profile = mkdtempSync(join(tmpdir(), 'horde-web-'));
      const browser = new Browser(profile, executablePath);
      try {
        await frameChecks(browser, address);
      } finally {
        await browser.close().catch(() => {});
        server.kill();
        rmSync(profile, { recursive: true, force: true });
      }
      tally();
    })();
  }
}
