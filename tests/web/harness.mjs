// What every browser check shares: the system's Chromium, the page's own server, a browser
// profile that plays the page by touch, and the steps' tally behind the closing line.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve, dirname, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
const args = process.argv.slice(2);
export const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
export const site = resolve(option('--site', join(root, 'build-web/site')));
export const MINUTE = 60_000;

export function findChromium() {
  if (process.env.HORDE_CHROMIUM) return process.env.HORDE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('No Chromium on PATH: install Debian\'s chromium (scripts/deps.sh --test) or set HORDE_CHROMIUM.');
}

// The page's own server, on a free port of this machine's loopback.
export function serve() {
  return new Promise((ok, fail) => {
    const server = spawn('python3', [join(root, 'scripts/web/serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/served at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) ok({ server, address: m[1] });
    });
    server.on('exit', (code) => fail(new Error(`The page's server stopped (${code}).`)));
  });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  constructor(profile, executablePath) {
    this.profile = profile; this.executablePath = executablePath; this.problems = [];
    this.autoplayPolicy = 'no-user-gesture-required';
    this.serviceWorkers = 'allow';
  }

  async open(viewport = { width: 844, height: 390 }, deviceScaleFactor = 1) {
    // Software WebGL 2 (SwiftShader); none of Chromium's background connections, which this
    // machine's network refuses; sound may start without a gesture, as after the first tap.
    const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      `--autoplay-policy=${this.autoplayPolicy}`, '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-features=Translate,MediaRouter'];
    if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
    this.context = await chromium.launchPersistentContext(this.profile, {
      executablePath: this.executablePath, headless: true, args: launchArgs,
      viewport, deviceScaleFactor, hasTouch: true, isMobile: true, serviceWorkers: this.serviceWorkers,
    });
    this.page = this.context.pages()[0] || await this.context.newPage();
    this.watch(this.page);
    this.cdp = await this.context.newCDPSession(this.page);
    return this.page;
  }

  watch(page) {
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      const text = message.text();
      if (process.env.HORDE_WEB_LOG) console.log(`  [console.${message.type()}] ${text}`);
      if (message.type() === 'error') this.problems.push(`console error: ${text}`);
    });
  }

  async close() { if (this.context) await this.context.close(); this.context = null; }

  // Waits for the game's lobby scene; returns the page's timings.
  async loaded(timeout) {
    await this.page.waitForFunction(() => window.hordeTimes && window.hordeTimes.lobby > 0, null, { timeout, polling: 250 });
    return this.page.evaluate(() => window.hordeTimes);
  }

  call(name, ...values) {
    return this.page.evaluate(([n, v]) => {
      const types = v.map((x) => (typeof x === 'number' ? 'number' : 'string'));
      return Module.ccall(n, 'string', types, v);
    }, [name, values]);
  }

  async json(name) { return JSON.parse(await this.call(name)); }

  // The centre of the pressable button with this label, in CSS pixels, once there is one.
  async button(label, timeout = MINUTE) {
    const end = Date.now() + timeout;
    for (;;) {
      const at = await this.call('HordeWebFindButton', label);
      if (at) { const [x, y] = at.split(',').map(Number); return { x, y }; }
      if (Date.now() > end) throw new Error(`No ${label} button to tap within ${timeout / 1000} s.`);
      await sleep(250);
    }
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })) });
  }

  async tap(label, timeout) {
    const at = await this.button(label, timeout);
    await this.touch('touchStart', [at]);
    await sleep(80);
    await this.touch('touchEnd', []);
    return at;
  }
}

export const results = [];

// The closing line every runner ends on, and its exit code.
export function tally() {
  const passed = results.filter(Boolean).length;
  console.log(`web: ${passed} passed, ${results.length - passed} failed`);
  process.exitCode = passed === results.length ? 0 : 1;
}
export async function step(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    results.push(true);
    console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? `: ${note}` : ''}`);
    return true;
  } catch (error) {
    results.push(false);
    console.log(`FAILED - ${name}: ${error.message.split('\n')[0]}`);
    return false;
  }
}
export function noProblems(browser) {
  if (browser.problems.length) {
    const list = browser.problems.splice(0);
    throw new Error(`${list.length} error(s) in the page, first: ${list[0]}`);
  }
}
