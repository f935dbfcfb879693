// A phone's player on a first visit: the game's files travel once (the loading bar counting the
// bytes that travel), a name is typed by touch through the page's own text element (an input
// method's insert, a composition, Backspace, the length limit, Done, a tap elsewhere) and found
// again after a reload, the browser is asked to keep the site's storage after the first save, a
// bite buzzes through navigator.vibrate, and the page makes no console warning of its own along
// the way. Before that, an update: a new build replaces the kept copy whole and starts offline.
// Each plays on a server of its own, whose request log counts what travels, in a browser that
// starts sound only after a gesture, as phones do.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync, statSync, cpSync, appendFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root, site, MINUTE, sleep, Browser, step, noProblems } from './harness.mjs';

// The page's server with its request log on a pipe: one line per request, with its path.
function loggedServer(folder = site) {
  return new Promise((ok, fail) => {
    const server = spawn('python3', [join(root, 'scripts/web/serve.py'), folder, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, HORDE_SERVE_LOG: '1' },
    });
    const requests = [];
    let err = '';
    server.stderr.on('data', (chunk) => {
      err += chunk;
      let nl;
      while ((nl = err.indexOf('\n')) >= 0) {
        const line = err.slice(0, nl);
        err = err.slice(nl + 1);
        const m = line.match(/"GET (\S+) HTTP\/[\d.]+" (\d+)/);
        if (m) requests.push({ path: m[1].split('?')[0], status: Number(m[2]) });
      }
    });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/served at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) ok({ server, address: m[1], requests });
    });
    server.on('exit', (code) => fail(new Error(`The page's server stopped (${code}).`)));
  });
}

// Chromium as a phone has it: sound waits for a gesture (the shared browser lets it start at
// once), so any autoplay warning the page would earn shows.
class PhoneBrowser extends Browser {
  constructor(profile, executablePath) {
    super(profile, executablePath);
    this.autoplayPolicy = 'document-user-activation-required';
  }

  watch(page) {
    super.watch(page);
    // Warnings the page makes itself; the game's own log lines ("[warning] …") are its own.
    this.warnings = [];
    page.on('console', (m) => {
      if (m.type() === 'warning' && !/^\[(warning|info|error)\]/.test(m.text())) this.warnings.push(m.text());
    });
  }
}

const field = async (browser) => browser.json('HordeWebFindTextField');
const entryState = (page) => page.evaluate(() => {
  const e = document.getElementById('text-entry');
  return {
    focused: document.activeElement === e, hidden: e.hidden, value: e.value,
    start: e.selectionStart, end: e.selectionEnd,
    enterkeyhint: e.getAttribute('enterkeyhint'), autocapitalize: e.getAttribute('autocapitalize'), type: e.type,
    scale: visualViewport.scale, offsetTop: visualViewport.offsetTop, offsetLeft: visualViewport.offsetLeft,
    scrollX, scrollY,
  };
});

async function until(what, test, timeout = 20_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what} within ${timeout / 1000} s`);
    await sleep(100);
  }
}

async function tapAt(browser, at) {
  await browser.touch('touchStart', [at]);
  await sleep(80);
  await browser.touch('touchEnd', []);
}

// Taps the reachable text field and waits for the page's element to take the focus.
async function startEditing(browser) {
  const f = await until('no text field to tap', async () => { const f = await field(browser); return 'x' in f && f; });
  await tapAt(browser, f);
  await until('the page\'s text element never took the focus', async () => (await entryState(browser.page)).focused);
  return f;
}

function notZoomedOrScrolled(s) {
  if (s.scale !== 1 || s.offsetTop !== 0 || s.offsetLeft !== 0 || s.scrollX !== 0 || s.scrollY !== 0) {
    throw new Error(`the page moved: zoom ${s.scale}, viewport at ${s.offsetLeft},${s.offsetTop}, scrolled ${s.scrollX},${s.scrollY}`);
  }
}

export async function typingChecks(executablePath) {
  await updateChecks(executablePath);
  const { server, address, requests } = await loggedServer();
  const profile = mkdtempSync(join(tmpdir(), 'horde-typing-'));
  const browser = new PhoneBrowser(profile, executablePath);
  const build = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8'));
  const typed = 'Zo\u00eb \u8449\ud83e\udddf';  // a precomposed letter, a composed kanji, an emoji
  try {
    const ready = await step('a first visit moves each of the game\'s files once, and the bar counts the bytes that travel', async () => {
      const page = await browser.open();
      // Waited for by its log line rather than by asking the page, which would count as a
      // gesture and let sound start: the lobby plays its sounds for a while before any tap.
      const lobby = page.waitForEvent('console', { predicate: (m) => /Scene 1 loaded\./.test(m.text()), timeout: 6 * MINUTE });
      await page.goto(address);
      await lobby;
      await sleep(4000);
      if (browser.warnings.length) throw new Error(`${browser.warnings.length} warning(s) before the first tap, first: ${browser.warnings[0]}`);
      await browser.loaded(MINUTE);
      // The worker's copy is complete once the big files have passed into it.
      await page.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        const names = await caches.keys();
        const cache = names.length ? await caches.open(names[0]) : null;
        if (!cache) return false;
        const kept = await Promise.all(['horde.js', 'horde.wasm', 'horde.data'].map((f) => cache.match(new URL(f, location.href).href)));
        return kept.every(Boolean);
      }, null, { timeout: MINUTE, polling: 250 });
      const counts = new Map();
      for (const r of requests) counts.set(r.path, (counts.get(r.path) || 0) + 1);
      const twice = [...counts].filter(([, n]) => n > 1).map(([p, n]) => `${p} × ${n}`);
      if (twice.length) throw new Error(`files that travelled more than once: ${twice.join(', ')}`);
      for (const f of ['/horde.js', '/horde.wasm', '/horde.data']) if (!counts.has(f)) throw new Error(`${f} never travelled`);
      // What the bar counted is what crossed the network: the compressed sizes, not the files'.
      const packed = build.gzip['horde.wasm'] + build.gzip['horde.data'];
      const counted = await page.evaluate(() => window.hordeTimes.travelled);
      if (Math.abs(counted - packed) > 1024) throw new Error(`the bar counted ${counted} bytes; ${packed} travelled`);
      let bytes = 0;
      for (const path of counts.keys()) {
        const name = path === '/' ? 'index.html' : path.slice(1);
        bytes += build.gzip[name] ?? statSync(join(site, name)).size;
      }
      noProblems(browser);
      return `${counts.size} files, ${(bytes / 1048576).toFixed(2)} MB in all; the bar counted ${(counted / 1048576).toFixed(2)} MB`;
    });
    if (!ready) return;

    await step('a name typed by touch through the page\'s text element appears in the game\'s field as it is typed', async () => {
      await browser.tap('SELECT', 2 * MINUTE);
      await browser.button('PLAY', MINUTE);
      const page = browser.page;
      const before = await field(browser);
      await startEditing(browser);
      let s = await entryState(page);
      if (s.value !== before.text) throw new Error(`the element holds "${s.value}", the field "${before.text}"`);
      if (s.start !== 0 || s.end !== before.text.length) throw new Error(`the element selects ${s.start}-${s.end} of "${s.value}"`);
      if (s.enterkeyhint !== 'done' || s.autocapitalize !== 'off' || s.type !== 'text') throw new Error(`the element is ${JSON.stringify(s)}`);
      notZoomedOrScrolled(s);

      // An input method's insert replaces the selected name; the game's field follows.
      await browser.cdp.send('Input.insertText', { text: 'Zo\u00eb ' });
      await until('the field never showed the inserted text', async () => (await field(browser)).text === 'Zo\u00eb ');
      // A composition: the reading shows while it is composed, then the chosen word replaces it.
      await browser.cdp.send('Input.imeSetComposition', { text: '\u306f', selectionStart: 1, selectionEnd: 1 });
      await until('the composition never showed in the field', async () => (await field(browser)).text === 'Zo\u00eb \u306f');
      await browser.cdp.send('Input.insertText', { text: '\u8449' });
      await until('the composed word never reached the field', async () => (await field(browser)).text === 'Zo\u00eb \u8449');
      await browser.cdp.send('Input.insertText', { text: '\ud83e\udddfx' });
      await page.keyboard.press('Backspace');
      await until('Backspace never reached the field', async () => (await field(browser)).text === typed);
      // Past the 24 characters, what is typed drops, in the element as in the field.
      await browser.cdp.send('Input.insertText', { text: 'abcdefghijklmnopqrstuvwxyz' });
      const full = await until('the limit never held', async () => { const f = await field(browser); return [...f.text].length === 24 && f; });
      s = await entryState(page);
      if (s.value !== full.text) throw new Error(`the element holds "${s.value}" past the field's "${full.text}"`);
      for (let i = 0; i < 18; ++i) await page.keyboard.press('Backspace');
      await until('Backspace never took the extra letters', async () => (await field(browser)).text === typed);
      notZoomedOrScrolled(await entryState(page));
      // Done (Enter) ends the edit as on the desktop: the field keeps the name, the keyboard goes.
      await page.keyboard.press('Enter');
      await until('the edit never ended', async () => !(await field(browser)).focused);
      s = await entryState(page);
      if (s.focused || !s.hidden) throw new Error('the page\'s text element keeps the focus after Done');
      const p = await browser.json('HordeWebProgress');
      if (p.username !== typed) throw new Error(`the saved name is "${p.username}"`);
      noProblems(browser);
      return `"${typed}"`;
    });

    await step('a tap elsewhere ends the edit in the profile window too, and the name is kept', async () => {
      await browser.tap('PROFILE');
      await sleep(600);  // the window's fade
      const f = await startEditing(browser);
      if (f.text !== typed) throw new Error(`the profile shows "${f.text}"`);
      await browser.cdp.send('Input.insertText', { text: 'Rex' });
      await until('the profile\'s field never followed', async () => (await field(browser)).text === 'Rex');
      const close = await browser.button('CLOSE');
      await tapAt(browser, { x: close.x, y: close.y - 60 });  // the window's box, above its button
      await until('a tap elsewhere never ended the edit', async () => (await browser.json('HordeWebProgress')).username === 'Rex');
      const s = await entryState(browser.page);
      if (s.focused || !s.hidden) throw new Error('the page\'s text element keeps the focus after a tap elsewhere');
      await browser.tap('CLOSE');
      noProblems(browser);
    });

    await step('after the first save the page asks the browser to keep its storage', async () => {
      const asked = await until('storage was never asked to be kept', () => browser.page.evaluate(() => window.hordeStorage.asked && window.hordeStorage.persisted !== null));
      const kept = await browser.page.evaluate(() => window.hordeStorage.persisted);
      return `asked; the browser ${kept ? 'keeps it' : 'decides later (it keeps sites a player uses)'}${asked ? '' : ''}`;
    });

    await step('a reload finds the name kept, in the lobby\'s field and in the progress', async () => {
      await browser.page.reload();
      await browser.loaded(3 * MINUTE);
      await browser.button('PLAY', MINUTE);
      const p = await browser.json('HordeWebProgress');
      if (p.username !== 'Rex') throw new Error(`the name is "${p.username}" after a reload`);
      const f = await field(browser);
      if (f.text !== 'Rex') throw new Error(`the lobby's field shows "${f.text}"`);
      noProblems(browser);
    });

    await step('the phone buzzes as the boss bites, through navigator.vibrate', async () => {
      const page = browser.page;
      await page.addInitScript(() => {
        window.hordeBuzzes = [];
        const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => true;
        navigator.vibrate = (ms) => { window.hordeBuzzes.push(ms); return vibrate(ms); };
      });
      await page.goto(`${address}?quick-match&autopilot=0&seed=2`);
      await browser.loaded(3 * MINUTE);
      await tapAt(browser, { x: 700, y: 80 });  // a touch, without which browsers refuse to vibrate
      // The short buzz of a bite (25 ms); a kill's or a death's are longer.
      const buzzes = await (await page.waitForFunction(() => window.hordeBuzzes.includes(25) && window.hordeBuzzes,
        null, { timeout: 3 * MINUTE, polling: 250 })).jsonValue();
      noProblems(browser);
      return `${buzzes.length} buzz(es): ${buzzes.join(', ')} ms`;
    });

    await step('the page made no console warning of its own', async () => {
      await tapAt(browser, { x: 400, y: 200 });
      await sleep(1500);
      if (browser.warnings.length) throw new Error(`${browser.warnings.length} warning(s), first: ${browser.warnings[0]}`);
    });
  } finally {
    await browser.close().catch(() => {});
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

// A new build reaches a player who has the old one kept: the worker installs the new files
// beside the old copy and replaces it, and the next start without a network plays the new build
// whole (not the new game with the old page's file list). The new build is the same site with
// one byte more in its style sheet, finished as the build finishes it.
export async function updateChecks(executablePath) {
  const folder = mkdtempSync(join(tmpdir(), 'horde-update-'));
  const live = join(folder, 'live');
  const next = join(folder, 'next');
  cpSync(site, live, { recursive: true });
  cpSync(site, next, { recursive: true });
  appendFileSync(join(next, 'page.css'), '\n');
  execFileSync('python3', [join(root, 'scripts/web/site.py'), next, join(root, 'web/sw.js')], { stdio: 'ignore' });
  const { server, address } = await loggedServer(live);
  const profile = mkdtempSync(join(tmpdir(), 'horde-update-profile-'));
  const browser = new PhoneBrowser(profile, executablePath);
  const version = (dir) => JSON.parse(readFileSync(join(dir, 'build.json'), 'utf8')).version;
  const keptVersions = () => browser.page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('horde-'));
    const out = [];
    for (const name of names) {
      const cache = await caches.open(name);
      const build = await cache.match(new URL('build.json', location.href).href);
      const files = await Promise.all(['horde.js', 'horde.wasm', 'horde.data', 'page.css']
        .map((f) => cache.match(new URL(f, location.href).href)));
      out.push({ name, build: build ? (await build.json()).version : null, whole: files.every(Boolean) });
    }
    return out;
  });
  try {
    await step('a new build replaces the kept copy whole, and then starts without a network', async () => {
      const page = await browser.open();
      await page.goto(address);
      await browser.loaded(6 * MINUTE);
      await until('the first copy was never complete', async () => {
        const kept = await keptVersions();
        return kept.length === 1 && kept[0].whole && kept[0].build === version(live);
      }, MINUTE);
      cpSync(next, live, { recursive: true });
      await page.reload();  // the old copy answers; the browser finds the new worker meanwhile
      await browser.loaded(3 * MINUTE);
      const kept = await until('the new build never replaced the old copy', async () => {
        const k = await keptVersions();
        return k.length === 1 && k[0].whole && k[0].build === version(next) && k;
      }, 2 * MINUTE);
      const css = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0]))
        .match(new URL('page.css', location.href).href)).text());
      if (css !== readFileSync(join(next, 'page.css'), 'utf8')) throw new Error('the new copy keeps the old build\'s page');
      await browser.context.setOffline(true);
      await page.reload();
      await browser.loaded(3 * MINUTE);
      // The lobby or the summon screen, whichever the first visit left: the game plays.
      await until('the game never reached a screen to play from', async () =>
        (await browser.call('HordeWebFindButton', 'PLAY')) || (await browser.call('HordeWebFindButton', 'SELECT')), MINUTE);
      await browser.context.setOffline(false);
      noProblems(browser);
      return `${kept[0].name}`;
    });
  } finally {
    await browser.close().catch(() => {});
    server.kill();
    rmSync(profile, { recursive: true, force: true });
    rmSync(folder, { recursive: true, force: true });
  }
}
