// A phone ends a background tab, or a tab crashes, at any moment: what the game has told the
// player is saved must be there when the game starts again. This check ends the page's renderer
// (CDP's Page.crash) at seeded random moments right after saves the player would see: during a
// new player's summon, right after NEXT pays a match's coins, after a rename, after a settings
// change and after a reset; then it restarts the browser on the same profile and compares the
// stored records with what the page had read as saved just before the kill. It prints
// "kills: N tried, N lost" and fails on any loss, or on a player left with no boss and too few
// coins to summon one.
//
// It also times each save's way into IndexedDB (from the moment the page starts the
// transaction to its completion): the records' own transactions, and the database file's copy.
// And a game-data table the game cannot play with must be named on the page's error screen.
//
//   node saves.mjs [--site DIR] [--kills N] [--seed S]     (alone; play.mjs runs both too)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { option, MINUTE, sleep, findChromium, serve, Browser, results, step, noProblems } from './harness.mjs';

// A small seeded random source (mulberry32), so a failing run can be played again.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Runs in the page before the game: notes every IndexedDB transaction that writes, with its
// start, its end and the bytes it puts, so the test can say how long a save stays in the page.
function storageProbe() {
  const log = [];
  window.hordeStorageLog = log;
  const open = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function transaction(stores, mode, ...rest) {
    const t = open.call(this, stores, mode, ...rest);
    const entry = { db: this.name, mode: mode || 'readonly', start: performance.now(), bytes: 0 };
    t.hordeEntry = entry;
    t.addEventListener('complete', () => { entry.end = performance.now(); log.push(entry); });
    return t;
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function hordePut(value, key) {
    const entry = this.transaction.hordeEntry;
    const body = value && value.contents !== undefined ? value.contents : value;
    if (entry && body && body.byteLength) entry.bytes += body.byteLength;
    return put.call(this, value, key);
  };
  const clear = IDBObjectStore.prototype.clear;
  IDBObjectStore.prototype.clear = function hordeClear() {
    if (this.transaction.hordeEntry) this.transaction.hordeEntry.cleared = true;
    return clear.call(this);
  };
}

// The stored fields a kill must not lose; `pending` and the rest are not compared.
const KEPT = ['coin', 'selectedBossId', 'obtainedZombies', 'username', 'highestMinionCount', 'totalMinion', 'SEVolumne', 'BGMVolume'];
const same = (a, b) => KEPT.every((k) => JSON.stringify(a[k]) === JSON.stringify(b[k]));
const shown = (r) => `coin ${r.coin}, boss ${r.selectedBossId}, owned [${r.obtainedZombies}], name "${r.username}", volumes ${r.SEVolumne}/${r.BGMVolume}`;
const lockedOut = (r) => r.selectedBossId <= 0 && r.obtainedZombies.length === 0 && r.coin < 100;
// A summon ended before it had been read as done may have landed after all: its coins paid and
// one boss more, which is no loss.
const summonLanded = (before, after) => after.coin === before.coin - 100 &&
  after.obtainedZombies.length === before.obtainedZombies.length + 1 &&
  before.obtainedZombies.every((id, i) => after.obtainedZombies[i] === id) &&
  ['username', 'highestMinionCount', 'totalMinion', 'SEVolumne', 'BGMVolume'].every((k) => after[k] === before[k]);
// A new player's page summons on its own, so until a boss has been read as kept, that summon may
// also have landed by the time the records are read again.
const keptOrSummoned = (before, after) => same(after, before) || (before.obtainedZombies.length === 0 && summonLanded(before, after));

export async function saves(executablePath, address, { kills = Number(option('--kills', '52')), seed = Number(option('--seed', '23')) } = {}) {
  const rng = random(seed);
  const profile = mkdtempSync(join(tmpdir(), 'horde-saves-'));
  const browser = new Browser(profile, executablePath);
  const windows = { records: [], file: [], fileBytes: [] };
  const tally = { tried: 0, lost: 0, byKind: {}, lostByKind: {} };
  const losses = [];

  // Starts the browser on the profile and the page on `query`; returns the records read.
  async function start(query = '') {
    const page = await browser.open();
    await page.addInitScript(storageProbe);
    await page.goto(`${address}${query}`);
    await browser.loaded(6 * MINUTE);
    return browser.json('HordeWebRecords');
  }
  // Takes the page's timings so far: a file copy runs from its first (reading) transaction on
  // "/data" to the writing one that ends it.
  async function collectWindows() {
    const log = await browser.page.evaluate(() => window.hordeStorageLog.splice(0));
    let fileStart = null;
    for (const e of log) {
      if (e.db === 'horde-records' && e.mode === 'readwrite') windows.records.push(e.end - e.start);
      if (e.db === '/data' && e.mode === 'readonly' && fileStart === null) fileStart = e.start;
      if (e.db === '/data' && e.mode === 'readwrite') {
        windows.file.push(e.end - (fileStart ?? e.start));
        windows.fileBytes.push(e.bytes);
        fileStart = null;
      }
    }
  }
  // Ends the renderer now, as a phone does; the browser itself is closed afterwards, as after
  // the phone's browser is swiped away, and started again on the same profile.
  async function kill() {
    noProblems(browser);  // what the page said before its end counts; the end itself does not
    const crashed = new Promise((ok) => browser.page.once('crash', ok));
    browser.cdp.send('Page.crash').catch(() => {});
    await Promise.race([crashed, sleep(10_000)]);
    browser.problems.length = 0;  // the crash itself is the point
    await browser.close();
  }
  // Waits a seeded random moment: often none at all, else up to a quarter of a second.
  const pause = () => (rng() < 0.4 ? 0 : Math.floor(rng() * 250));
  function check(kind, acknowledged, after) {
    tally.tried += 1;
    tally.byKind[kind] = (tally.byKind[kind] || 0) + 1;
    const kept = keptOrSummoned(acknowledged, after);
    if (!kept || lockedOut(after)) {
      tally.lost += 1;
      tally.lostByKind[kind] = (tally.lostByKind[kind] || 0) + 1;
      losses.push(`${kind}: saved ${shown(acknowledged)}; after the kill ${shown(after)}${lockedOut(after) ? ' (locked out)' : ''}`);
    }
  }

  await step(`a killed page keeps every acknowledged save (${kills} kills, seed ${seed})`, async () => {
    let problem = null;
    try {
      // A new player lands on the summon screen, which pays 100 coins for a boss. Kill during
      // it at random moments until the boss has been read as kept (the fourth try waits for
      // that), then a moment after.
      let records = await start();
      async function summonKills() {
        for (let attempt = 0; records.obtainedZombies.length === 0 && tally.tried < kills; ++attempt) {
          const killAt = Date.now() + (attempt >= 3 ? 60_000 : Math.floor(rng() * 4000));
          let read = records;
          while (Date.now() < killAt) {
            read = await browser.json('HordeWebRecords');
            if (read.obtainedZombies.length > 0) { await sleep(pause()); break; }
          }
          await kill();
          records = await start();
          check('summon', read, records);
        }
      }
      await summonKills();

      while (tally.tried < kills) {
        const roll = rng();
        let kind = roll < 0.06 ? 'next' : roll < 0.1 ? 'reset' : roll < 0.35 ? 'setting' : 'rename';
        if (kind === 'next' && records.selectedBossId <= 0) kind = 'rename';  // no boss to play a match with
        let acknowledged;
        if (kind === 'next') {
          // A real match, ended at once by draining the player's boss; the result's video
          // button makes NEXT pay (3 coins for a last place), then NEXT pays and returns.
          await browser.close();
          records = await start('?quick-match&seed=5');
          await browser.page.waitForFunction(() => { const m = JSON.parse(Module.ccall('HordeWebMatch', 'string')); return m.time > 0.2 && 'x' in m; },
            null, { timeout: 2 * MINUTE, polling: 100 });
          if (!(await browser.page.evaluate(() => Module._HordeWebEndMatch()))) throw new Error('no boss to end the match with');
          await browser.tap('VIDEO x2', MINUTE);
          await browser.tap('SKIP', 20_000);
          const before = await browser.json('HordeWebRecords');
          await browser.tap('NEXT', 20_000);
          const end = Date.now() + 20_000;
          do acknowledged = await browser.json('HordeWebRecords'); while (acknowledged.coin === before.coin && Date.now() < end);
          if (acknowledged.coin !== before.coin + 3) throw new Error(`NEXT paid ${acknowledged.coin - before.coin} coins, not 3`);
        } else if (kind === 'reset') {
          acknowledged = JSON.parse(await browser.page.evaluate(() => { Module._HordeWebResetProgress(); return Module.ccall('HordeWebRecords', 'string'); }));
        } else if (kind === 'setting') {
          const volumes = [Math.round(rng() * 100) / 100, Math.round(rng() * 100) / 100];
          acknowledged = JSON.parse(await browser.call('HordeWebSetVolumes', ...volumes));
        } else {
          acknowledged = JSON.parse(await browser.call('HordeWebSetName', `Kill ${tally.tried} ${Math.floor(rng() * 1e6)} ☠`));
        }
        if (acknowledged.pending) throw new Error(`a ${kind} left changes unsaved`);
        await sleep(pause());
        await kill();
        records = await start();
        check(kind, acknowledged, records);
        // After a reset the lobby sends the new player to the summon screen: kill during it.
        if (kind === 'reset') await summonKills();
      }
      // A profile saved by a page that kept only the database file (every profile before the
      // records were kept on their own): its progress loads whole, and is kept from then on.
      const named = JSON.parse(await browser.call('HordeWebSetName', 'Before the upgrade'));
      await sleep(1500);  // the file's copy lands meanwhile, as it did for the older page
      // Forgotten before the page's own script runs: its open waits for the deletion.
      await browser.page.addInitScript(() => { if (location.hash === '#forget-records') indexedDB.deleteDatabase('horde-records'); });
      await browser.page.goto(`${address}?#forget-records`);
      await browser.loaded(3 * MINUTE);
      const upgraded = await browser.json('HordeWebRecords');
      if (!keptOrSummoned(named, upgraded)) throw new Error(`the older profile held ${shown(named)}, the page read ${shown(upgraded)}`);
      // The record set is made whole from the file at that start (replacing what there was),
      // and not again.
      const seeded = () => browser.page.evaluate(() => window.hordeStorageLog.some((e) => e.db === 'horde-records' && e.cleared));
      if (!(await seeded())) throw new Error('no record set was made from the older profile\'s file');
      const renamed = JSON.parse(await browser.call('HordeWebSetName', 'After the upgrade'));
      await kill();
      await start();
      check('upgrade', renamed, await browser.json('HordeWebRecords'));
      await sleep(300);
      if (await seeded()) throw new Error('a start with its record set kept made another one');

      // Each save's way into IndexedDB, on a page left alone: ten renames a little apart.
      await browser.page.evaluate(() => window.hordeStorageLog.splice(0));
      for (let i = 0; i < 10; ++i) {
        await browser.call('HordeWebSetName', `Timed ${i}`);
        await sleep(300);
      }
      await collectWindows();
      noProblems(browser);
    } catch (error) {
      problem = error;
    } finally {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    }
    const ms = (list) => {
      if (!list.length) return 'none';
      const sorted = [...list].sort((a, b) => a - b);
      return `${list.length}, median ${sorted[sorted.length >> 1].toFixed(1)} ms, slowest ${sorted[sorted.length - 1].toFixed(1)} ms`;
    };
    const bytes = windows.fileBytes.length ? Math.max(...windows.fileBytes) : 0;
    console.log(`  records' own transactions: ${ms(windows.records)}`);
    console.log(`  database file copies: ${ms(windows.file)}, up to ${(bytes / 1024).toFixed(0)} KiB each`);
    console.log(`  kills by moment: ${Object.entries(tally.byKind).map(([k, n]) => `${k} ${n}`).join(', ')}`);
    if (tally.lost) console.log(`  lost by moment: ${Object.entries(tally.lostByKind).map(([k, n]) => `${k} ${n}`).join(', ')}`);
    console.log(`kills: ${tally.tried} tried, ${tally.lost} lost`);
    // A loss says more than whatever stopped the run after it.
    if (tally.lost) throw new Error(`${tally.lost} acknowledged save(s) lost, first: ${losses[0]}`);
    if (problem) throw problem;
    return `kills: ${tally.tried} tried, ${tally.lost} lost`;
  });
}

// The page's error screen says why the game stopped when a game-data table cannot be played
// with, instead of a loading bar that never ends: the packed resources are served with one
// creature's id changed to an earlier one's.
export async function tableStop(executablePath, address) {
  await step("a game-data table the game cannot play with is named on the page's error screen", async () => {
    const profile = mkdtempSync(join(tmpdir(), 'horde-table-'));
    const browser = new Browser(profile, executablePath);
    // The page fetches the game's files through its service worker on a first visit, and a
    // route sees only the page's own requests.
    browser.serviceWorkers = 'block';
    try {
      const page = await browser.open();
      await page.route('**/horde.data', async (route) => {
        const response = await route.fetch();
        const body = Buffer.from(await response.body());
        const at = body.indexOf('"id": 2,\n    "name": "Hobo"');
        if (at < 0) throw new Error('no Hobo record in the packed resources');
        body[at + 6] = '1'.charCodeAt(0);
        await route.fulfill({ response, body });
      });
      await page.goto(address);
      await page.waitForFunction(() => !document.getElementById('failure').classList.contains('hidden'), null, { timeout: 3 * MINUTE, polling: 250 });
      const text = await page.evaluate(() => document.getElementById('failure-text').textContent);
      if (!/The game cannot start: .*Creature.*record 1 \(id 1\).*repeats/.test(text)) throw new Error(`the error screen reads "${text}"`);
      const loading = await page.evaluate(() => !document.getElementById('loading').classList.contains('hidden'));
      if (loading) throw new Error('the loading screen stays over the error');
      const others = browser.problems.splice(0).filter((p) => !p.includes('The game cannot start'));
      if (others.length) throw new Error(`${others.length} other error(s) in the page, first: ${others[0]}`);
      return `"${text}"`;
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
}

// Both checks, as play.mjs runs them.
export async function saveChecks(executablePath, address) {
  await tableStop(executablePath, address);
  await saves(executablePath, address);
}

// Alone: serve the page and run only these checks.
if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const { server, address } = await serve();
  try {
    await saveChecks(findChromium(), address);
  } finally {
    server.kill();
  }
  const passed = results.filter(Boolean).length;
  console.log(`web: ${passed} passed, ${results.length - passed} failed`);
  process.exitCode = results.length && passed === results.length ? 0 : 1;
}
