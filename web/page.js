// The page around the game: loads its files with a progress bar, starts it, and carries the
// phone conventions the game itself cannot see from inside its canvas (full screen, audio that
// may only start after a tap, the turn-your-phone prompt, the browser's Back, keeping the screen
// awake during a match). Query parameters become the game's command line, so
// `?benchmark-frames=300` runs the frame benchmark as `--benchmark-frames 300` would.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const barFill = $('bar-fill');
  const statusLine = $('status');
  let failed = false;

  function setProgress(share, text) {
    barFill.style.width = `${Math.round(Math.max(0, Math.min(1, share)) * 100)}%`;
    if (text) statusLine.textContent = text;
  }

  function fail(text) {
    if (failed) return;
    failed = true;
    console.error(`[page] ${text}`);
    $('failure-text').textContent = text;
    $('failure').classList.remove('hidden');
    $('loading').classList.add('hidden');
  }
  $('failure-reload').addEventListener('click', () => location.reload());

  // A message over the game that stays until the player taps it away.
  function notice(text) {
    const box = $('notice');
    box.textContent = `${text} (Tap to close.)`;
    box.classList.remove('hidden');
  }
  $('notice').addEventListener('click', () => $('notice').classList.add('hidden'));

  // Options of the page itself rather than the game's command line: ?autopilot=S lets the
  // player's boss play itself from S seconds into each match (demos, the browser test).
  const PAGE_OPTIONS = ['autopilot', 'pixel-ratio'];
  const query = new URLSearchParams(location.search);

  // The canvas draws at no more than 1.5 pixels per CSS pixel (?pixel-ratio=R sets another cap);
  // the browser scales it up to the screen as it composites the page, which costs it nothing it
  // would not spend anyway. On a phone's 3 that is a quarter of the pixels to fill: the 3D view
  // keeps its 1.5 and draws straight into the canvas, and only the UI is a little softer.
  const ratioCap = Number(query.get('pixel-ratio')) || 1.5;
  if (ratioCap > 0) {
    const real = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
      Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    if (real && real.get) {
      window.hordeDevicePixelRatio = () => real.get.call(window);
      Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => Math.min(real.get.call(window), ratioCap) });
    }
  }

  // The game's command line from the address's query: ?a=1&b → --a 1 --b.
  function gameArguments() {
    const args = [];
    for (const [key, value] of query) {
      if (!/^[a-z][a-z-]*$/.test(key) || PAGE_OPTIONS.includes(key)) continue;
      args.push(`--${key}`);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // Every audio context the game makes, so that the first tap can resume them (browsers keep
  // sound off until the player has touched the page).
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) { super(...args); audioContexts.push(this); }
    };
  }

  function firstTap() {
    for (const context of audioContexts) if (context.state !== 'running') context.resume().catch(() => {});
    const root = document.documentElement;
    const standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (!document.fullscreenElement && !standalone && root.requestFullscreen && matchMedia('(pointer: coarse)').matches) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }
  // Every tap resumes audio that a hidden tab may have suspended; full screen is asked once.
  let tapped = false;
  addEventListener('pointerdown', () => {
    if (!tapped) { tapped = true; firstTap(); return; }
    for (const context of audioContexts) if (context.state === 'suspended') context.resume().catch(() => {});
  }, { capture: true });

  // The browser's Back (gesture, key or button) becomes the game's Back key: one extra history
  // entry stands in front of the page, and each time Back takes it away it is put back.
  function armBack() {
    if (!history.state || !history.state.hordeGame) history.pushState({ hordeGame: true }, '');
  }
  addEventListener('popstate', () => {
    if (window.Module && Module._HordeWebBack) Module._HordeWebBack();
    armBack();
  });

  // The screen stays on while a match is played.
  let wakeLock = null;
  async function keepAwake(wanted) {
    if (!('wakeLock' in navigator)) return;
    if (wanted && !wakeLock && document.visibilityState === 'visible') {
      try {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      } catch (error) { wakeLock = null; }
    } else if (!wanted && wakeLock) {
      const lock = wakeLock;
      wakeLock = null;
      lock.release().catch(() => {});
    }
  }

  // Game log lines arrive as "[info] …", "[warning] …" or "[error] …" on stderr.
  let sceneLoaded = false;
  const loadStarted = performance.now();
  window.hordeTimes = { firstFrame: 0, lobby: 0 };
  function gameLine(line) {
    if (line.startsWith('[error]')) console.error(line);
    else if (line.startsWith('[warning]')) console.warn(line);
    else console.log(line);
    if (line.includes('City navigation mesh built')) setProgress(0.98, 'The city is ready.');
    if (!sceneLoaded && /Scene 1 loaded\./.test(line)) {
      sceneLoaded = true;
      window.hordeTimes.lobby = performance.now();
      setProgress(1, 'Ready.');
      const overlay = $('loading');
      overlay.classList.add('fading');
      setTimeout(() => overlay.classList.add('hidden'), 450);
      canvas.focus();
    }
  }

  // Downloads a file of the game with its progress; `size` is what the build says it holds.
  async function download(url, size, onBytes) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`The game's file ${url} could not be downloaded (${error.message}). Check the connection and reload.`);
    }
    if (!response.ok) throw new Error(`The game's file ${url} could not be downloaded (HTTP ${response.status}). Reload to try again.`);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.byteLength;
      onBytes(received);
    }
    if (size && received !== size) throw new Error(`The game's file ${url} arrived incomplete (${received} of ${size} bytes). Reload to try again.`);
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.byteLength; }
    return bytes.buffer;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = url;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`The game's file ${url} could not be loaded. Reload to try again.`));
      document.body.appendChild(script);
    });
  }

  async function start() {
    const probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) {
      fail('This browser cannot show the game: it has no WebGL 2. Try a current Chrome, Firefox or Safari, ' +
           'and make sure hardware acceleration is on.');
      return;
    }
    const loseContext = probe.getExtension('WEBGL_lose_context');
    if (loseContext) loseContext.loseContext();

    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`[page] No offline copy: ${error.message}`));
    }

    let build;
    try {
      const response = await fetch('build.json', { cache: 'no-cache' });
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      build = await response.json();
    } catch (error) {
      fail(`The game's file list (build.json) could not be loaded (${error.message}). Check the connection and reload.`);
      return;
    }

    const total = build.files['horde.wasm'] + build.files['horde.data'];
    const got = { wasm: 0, data: 0 };
    const shown = () => setProgress(0.9 * (got.wasm + got.data) / total,
      `Downloading… ${((got.wasm + got.data) / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MB`);
    let wasm, data;
    try {
      [wasm, data] = await Promise.all([
        download('horde.wasm', build.files['horde.wasm'], (n) => { got.wasm = n; shown(); }),
        download('horde.data', build.files['horde.data'], (n) => { got.data = n; shown(); }),
      ]);
    } catch (error) {
      fail(error.message);
      return;
    }
    setProgress(0.92, 'Starting the game…');

    window.Module = {
      canvas,
      arguments: gameArguments(),
      wasmBinary: wasm,
      getPreloadedPackage: (name) => (name.endsWith('horde.data') ? data : null),
      print: (line) => console.log(line),
      printErr: gameLine,
      setStatus: () => {},
      onRuntimeInitialized: () => {
        setProgress(0.95, 'Preparing the city… (the first visit builds its map)');
        requestAnimationFrame(() => { window.hordeTimes.firstFrame = performance.now(); });
      },
      postRun: [() => {
        if (query.has('autopilot')) Module._HordeWebAutopilotAfter(Number(query.get('autopilot')) || 0);
      }],
      onStorageFailure: (text) => notice(`${text}. The game goes on, but progress may not be kept.`),
      onAbort: (what) => fail(`The game stopped with an error (${what}). Reload to start again.`),
      onGameQuit: () => fail('The game has closed. Reload to play again.'),
    };
    window.hordeTimes.started = loadStarted;
    try {
      await loadScript('horde.js');
    } catch (error) {
      fail(error.message);
      return;
    }
    armBack();
    setInterval(() => {
      if (window.Module && Module._HordeWebInMatch) keepAwake(Module._HordeWebInMatch() === 1);
    }, 1000);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && window.Module && Module._HordeWebInMatch) keepAwake(Module._HordeWebInMatch() === 1);
    });
  }

  addEventListener('error', (event) => {
    if (event.filename && /horde\.js$/.test(event.filename)) fail(`The game stopped with an error (${event.message}). Reload to start again.`);
  });
  start();
})();
