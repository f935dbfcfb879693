// Thumbs and the notch: on a phone in landscape (844 × 390 CSS pixels at ratio 3) with a notch's
// safe-area insets set through Chromium's own override (DevTools' Emulation.setSafeAreaInsetsOverride,
// which drives env(safe-area-inset-*) exactly as a phone's browser does), every widget the game
// lists as pressable on the summon, the lobby and each of its windows, the quit question,
// matchmaking, the countdown, the match and the result must have a touch area of at least
// 44 × 44 CSS pixels, overlap no other, and lie inside the safe area. A tap beside a small
// button, in its touch area but off its drawing, must press it.
//
//   node touch.mjs [--site DIR] [--touch-shots DIR]
//
// play.mjs runs it after the road; run alone it serves the page itself. --touch-shots saves a
// screenshot of each screen checked.
import { mkdtempSync, rmSync, mkdirSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { site, option, MINUTE, sleep, findChromium, serve, Browser, results, step, noProblems } from './harness.mjs';

// A phone's landscape insets: the notch on the left, the rounded corner on the right, the home
// indicator at the bottom.
const INSETS = { left: 47, right: 47, top: 0, bottom: 21 };
const FINGER = 44;
// The hook reports hundredths of a CSS pixel, an edge and a size each rounded: an edge it gives
// may lie a hundredth off.
const EPSILON = 0.02;

const shotsFolder = option('--touch-shots', '');

async function widgets(browser) {
  return browser.json('HordeWebWidgets');
}

// The problems of one screen's touch areas, as sentences; empty when all is well.
export function touchProblems(list) {
  const problems = [];
  const { widgets: all, safe } = list;
  const name = (w) => `${w.kind} "${w.label}"`;
  for (const w of all) {
    const a = w.area;
    if (a.width < FINGER - EPSILON || a.height < FINGER - EPSILON) {
      problems.push(`${name(w)} is ${a.width.toFixed(1)} × ${a.height.toFixed(1)}`);
    }
    if (a.x < safe.x - EPSILON || a.y < safe.y - EPSILON || a.x + a.width > safe.x + safe.width + EPSILON ||
        a.y + a.height > safe.y + safe.height + EPSILON) {
      problems.push(`${name(w)} (${a.x.toFixed(1)}, ${a.y.toFixed(1)}, ${a.width.toFixed(1)} × ${a.height.toFixed(1)}) leaves the safe area`);
    }
  }
  for (let i = 0; i < all.length; ++i) {
    for (let j = i + 1; j < all.length; ++j) {
      const a = all[i].area, b = all[j].area;
      const across = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
      const down = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
      if (across > EPSILON && down > EPSILON) problems.push(`${name(all[i])} and ${name(all[j])} overlap`);
    }
  }
  return problems;
}

async function shot(browser, name) {
  if (!shotsFolder) return;
  mkdirSync(resolve(shotsFolder), { recursive: true });
  await browser.page.screenshot({ path: join(resolve(shotsFolder), `${name}.png`) });
}

// Waits until a widget with this label (case aside) is listed and returns it.
async function widget(browser, label, timeout = MINUTE) {
  const end = Date.now() + timeout;
  const wanted = label.toLowerCase();
  for (;;) {
    const found = (await widgets(browser)).widgets.find((w) => w.label.toLowerCase() === wanted);
    if (found) return found;
    if (Date.now() > end) throw new Error(`no ${label} on the screen within ${timeout / 1000} s`);
    await sleep(250);
  }
}

async function tapAt(browser, at) {
  await browser.touch('touchStart', [at]);
  await sleep(80);
  await browser.touch('touchEnd', []);
}

async function tapWidget(browser, label, timeout) {
  const w = await widget(browser, label, timeout);
  await tapAt(browser, { x: w.drawn.x + w.drawn.width / 2, y: w.drawn.y + w.drawn.height / 2 });
}

// Checks the screen once it has settled (windows fade in on real time).
async function checkScreen(browser, where, expect) {
  await sleep(1200);
  const list = await widgets(browser);
  const labels = list.widgets.map((w) => w.label.toLowerCase());
  for (const label of expect) {
    if (!labels.includes(label.toLowerCase())) throw new Error(`${where}: no ${label} among ${JSON.stringify(labels)}`);
  }
  const s = list.safe;
  const size = browser.page.viewportSize();
  if (Math.abs(s.x - INSETS.left) > 0.5 || Math.abs(size.width - s.x - s.width - INSETS.right) > 0.5 ||
      Math.abs(size.height - s.y - s.height - INSETS.bottom) > 0.5) {
    throw new Error(`${where}: the game's safe area ${JSON.stringify(s)} is not the page's insets ${JSON.stringify(INSETS)}`);
  }
  const problems = touchProblems(list);
  await shot(browser, where.replace(/[^a-z0-9]+/gi, '-').toLowerCase());
  if (problems.length) throw new Error(`${where}: ${problems.length} problem(s): ${problems.join('; ')}`);
  noProblems(browser);
  const smallest = Math.min(...list.widgets.map((w) => Math.min(w.area.width, w.area.height)));
  return `${list.widgets.length} widgets, the smallest area ${smallest.toFixed(1)} px across`;
}

async function closeWindow(browser, label) {
  await tapWidget(browser, label);
  const end = Date.now() + 20_000;
  while ((await widgets(browser)).widgets.some((w) => w.label.toLowerCase() === label.toLowerCase())) {
    if (Date.now() > end) throw new Error(`${label} does not close its window`);
    await sleep(250);
  }
  await widget(browser, 'PLAY', 20_000);
}

export async function touchChecks(executablePath, address) {
  const profile = mkdtempSync(join(tmpdir(), 'horde-touch-'));
  const browser = new Browser(profile, executablePath);
  try {
    let ready = await step('touch: with a notch\'s insets set, the summon\'s touch areas are thumb-sized, apart and inside the safe area', async () => {
      const page = await browser.open({ width: 844, height: 390 }, 3);
      await browser.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
      await page.goto(address);
      await browser.loaded(6 * MINUTE);
      await widget(browser, 'SELECT', 2 * MINUTE);
      return checkScreen(browser, 'summon', ['SELECT']);
    });
    ready = ready && await step('touch: the lobby\'s touch areas, and a tap beside PROFILE\'s drawing opens it', async () => {
      await tapWidget(browser, 'SELECT');
      await widget(browser, 'PLAY', MINUTE);
      const note = await checkScreen(browser, 'lobby', ['PLAY', 'PROFILE', 'SETTINGS', 'LEADERBOARD', 'BOSSES']);
      // Tap on the side where the touch area reaches furthest past the drawing.
      const b = await widget(browser, 'PROFILE');
      const a = b.area, d = b.drawn;
      const midX = d.x + d.width / 2, midY = d.y + d.height / 2;
      const sides = [
        { gap: d.y - a.y, at: { x: midX, y: (a.y + d.y) / 2 } },
        { gap: a.y + a.height - d.y - d.height, at: { x: midX, y: (a.y + a.height + d.y + d.height) / 2 } },
        { gap: d.x - a.x, at: { x: (a.x + d.x) / 2, y: midY } },
        { gap: a.x + a.width - d.x - d.width, at: { x: (a.x + a.width + d.x + d.width) / 2, y: midY } },
      ].sort((p, q) => q.gap - p.gap);
      if (!(sides[0].gap > 2)) throw new Error('PROFILE is drawn as large as its touch area');
      await tapAt(browser, sides[0].at);
      await widget(browser, 'CLOSE', 20_000);
      return `${note}; tapped ${(sides[0].gap / 2).toFixed(1)} px off its drawing`;
    });
    if (ready) {
      await step('touch: the profile window', async () => {
        const note = await checkScreen(browser, 'profile', ['CLOSE']);
        await closeWindow(browser, 'CLOSE');
        return note;
      });
      await step('touch: the settings window, and its theme list open', async () => {
        await tapWidget(browser, 'SETTINGS');
        await widget(browser, 'CLOSE', 20_000);
        const note = await checkScreen(browser, 'settings', ['CLOSE']);
        const theme = (await widgets(browser)).widgets.find((w) => w.kind === 'dropdown');
        if (!theme) throw new Error('no theme drop-down in the settings');
        await tapAt(browser, { x: theme.drawn.x + theme.drawn.width / 2, y: theme.drawn.y + theme.drawn.height / 2 });
        const end = Date.now() + 20_000;
        while (!(await widgets(browser)).widgets.some((w) => w.kind === 'option')) {
          if (Date.now() > end) throw new Error('the theme list does not open');
          await sleep(250);
        }
        const listNote = await checkScreen(browser, 'settings theme list', []);
        // Back closes the list alone, leaving the theme as it was.
        await browser.page.goBack();
        await widget(browser, 'CLOSE', 20_000);
        await closeWindow(browser, 'CLOSE');
        return `${note}; the open list: ${listNote}`;
      });
      await step('touch: the leaderboard window', async () => {
        await tapWidget(browser, 'LEADERBOARD');
        await widget(browser, 'CLOSE', 20_000);
        const note = await checkScreen(browser, 'leaderboard', ['CLOSE']);
        await closeWindow(browser, 'CLOSE');
        return note;
      });
      await step('touch: the boss browser', async () => {
        await tapWidget(browser, 'BOSSES');
        await widget(browser, 'X', 20_000);
        const note = await checkScreen(browser, 'boss browser', ['X']);
        await closeWindow(browser, 'X');
        return note;
      });
      await step('touch: the quit question', async () => {
        await browser.page.goBack();
        await widget(browser, 'OK', 20_000);
        const note = await checkScreen(browser, 'quit question', ['OK', 'Cancel']);
        await closeWindow(browser, 'Cancel');
        return note;
      });
      ready = await step('touch: matchmaking and the countdown', async () => {
        await tapWidget(browser, 'PLAY');
        await sleep(2500);
        const first = touchProblems(await widgets(browser));
        await shot(browser, 'matchmaking');
        if (first.length) throw new Error(`matchmaking: ${first.join('; ')}`);
        // The countdown, before the match proper starts.
        await widget(browser, 'Skip', 3 * MINUTE);
        return checkScreen(browser, 'countdown', ['Skip']);
      });
    }
    if (ready) {
      ready = await step('touch: the match\'s HUD', async () => {
        await browser.page.waitForFunction(() => JSON.parse(Module.ccall('HordeWebMatch', 'string')).time > 1, null,
          { timeout: 2 * MINUTE, polling: 250 });
        return checkScreen(browser, 'match', []);
      });
    }
    if (ready) {
      await step('touch: steered by a thumb to the map\'s edge, the boss drains; the result\'s touch areas', async () => {
        // Straight ahead until the deadzone's drain ends the match (one to three minutes).
        const size = browser.page.viewportSize();
        const start = { x: INSETS.left + 90, y: size.height * 0.7, id: 1 };
        const held = { x: start.x, y: start.y - 60, id: 1 };
        await browser.touch('touchStart', [start]);
        await browser.touch('touchMove', [held]);
        const end = Date.now() + 6 * MINUTE;
        while (playing(await browser.json('HordeWebMatch'))) {
          if (Date.now() > end) throw new Error('the match did not end within six minutes');
          await browser.touch('touchMove', [held]);
          await sleep(500);
        }
        await browser.touch('touchEnd', []);
        await widget(browser, 'NEXT', 2 * MINUTE);
        await sleep(2500);  // the result's rows and buttons fade in
        return checkScreen(browser, 'result', ['NEXT']);
      });
    }
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

function playing(match) { return match && 'time' in match && !match.ended; }

async function main() {
  if (!existsSync(join(site, 'horde.wasm'))) throw new Error(`No web build in ${site}: run scripts/web/build.sh first.`);
  const { server, address } = await serve();
  try {
    await touchChecks(findChromium(), address);
  } finally {
    server.kill();
  }
  const passed = results.filter(Boolean).length;
  console.log(`touch: ${passed} passed, ${results.length - passed} failed`);
  process.exitCode = passed === results.length ? 0 : 1;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((error) => {
    console.log(`FAILED - the touch checks could not run: ${error.message}`);
    process.exitCode = 1;
  });
}
