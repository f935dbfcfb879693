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

  // A phone's keyboard types only into a text element of the page, never into a canvas: while
  // a finger edits one of the game's text fields, this element lies invisibly over the field
  // (so an input method's word list shows beside it) and holds the text, and every change typed
  // there goes back into the game's field. The keys typed here belong to the element: they stop
  // before the game's own keyboard handling, except Escape, the game's Back.
  const entry = $('text-entry');
  const textInput = (() => {
    let editing = false;
    let composing = false;
    // The game counts characters (code points); the element counts UTF-16 units.
    const characters = (text, units) => Array.from(text.slice(0, units)).length;
    const units = (text, count) => {
      let at = 0;
      for (const ch of text) { if (count-- <= 0) break; at += ch.length; }
      return at;
    };
    function show(field) {
      if (entry.value !== field.text) entry.value = field.text;
      entry.setSelectionRange(units(field.text, field.start), units(field.text, field.end));
    }
    function report() {
      if (!editing || !window.Module || !Module.ccall) return;
      const text = entry.value;
      Module.ccall('HordeWebTextEdited', null, ['string', 'number', 'number'],
        [text, characters(text, entry.selectionStart), characters(text, entry.selectionEnd)]);
    }
    function finish() {
      if (!editing) return;
      report();
      editing = false;
      Module.ccall('HordeWebTextEnded', null, [], []);
      entry.blur();
    }
    entry.addEventListener('input', report);
    entry.addEventListener('compositionstart', () => { composing = true; });
    entry.addEventListener('compositionend', () => { composing = false; report(); });
    // A caret moved on the element (arrow keys, a long press's handles) moves the game's too.
    document.addEventListener('selectionchange', () => { if (editing && document.activeElement === entry) report(); });
    for (const type of ['keydown', 'keypress', 'keyup']) {
      entry.addEventListener(type, (event) => {
        if (event.key === 'Escape') return;
        event.stopPropagation();
        if (type === 'keydown' && event.key === 'Enter' && !event.isComposing) {
          event.preventDefault();
          finish();
        }
      });
    }
    // Keyboards that send Done as a line break rather than an Enter key.
    entry.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        finish();
      }
    });
    // The keyboard put away by the system (a Done above it, a tap on another app's window).
    entry.addEventListener('blur', finish);
    // A browser that shows its keyboard only for a focus inside a gesture gets one when the
    // finger that pressed the field lifts.
    for (const type of ['touchend', 'pointerup']) {
      addEventListener(type, () => {
        if (editing && document.activeElement !== entry) entry.focus({ preventScroll: true });
      }, { capture: true });
    }
    return {
      open(field) {
        // The field's rectangle from the canvas's pixels into the page's.
        const box = canvas.getBoundingClientRect();
        const sx = box.width / (canvas.width || 1);
        const sy = box.height / (canvas.height || 1);
        const [x0, y0, x1, y1] = field.rect;
        Object.assign(entry.style, {
          left: `${box.left + x0 * sx}px`, top: `${box.top + y0 * sy}px`,
          width: `${Math.max(1, (x1 - x0) * sx)}px`, height: `${Math.max(1, (y1 - y0) * sy)}px`,
        });
        entry.hidden = false;
        editing = true;
        composing = false;
        show(field);
        entry.focus({ preventScroll: true });
        show(field);  // some browsers move the caret to the end on focus
      },
      sync(field) {
        // Rewriting the element in the middle of a composition would break the input method's
        // word; the game corrects it once the composition is over.
        if (editing && !composing) show(field);
      },
      close() {
        editing = false;
        composing = false;
        if (document.activeElement === entry) entry.blur();
        entry.hidden = true;
        canvas.focus({ preventScroll: true });
      },
    };
  })();
  // The page never scrolls: a focused element is brought into view by moving the page, which
  // would leave the game's picture shifted under the keyboard.
  addEventListener('scroll', () => { if (scrollX || scrollY) scrollTo(0, 0); });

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

  // Every audio context the game makes, so that a tap can start them (browsers keep sound off
  // until the player has touched the page). A start tried without a gesture's activation only
  // earns the browser's autoplay warning, so a context starts only inside a gesture, once per
  // gesture; the runtime's own listeners (on a touch's start, which carries no activation) are
  // turned away quietly. Each sound the game plays before then would earn a warning too: those
  // wait instead, and once sound runs the looping ones (music, ambience) start where they stand
  // and the rest are dropped, so a lobby's effects nobody heard do not all sound at once.
  const audioContexts = [];
  const activated = () => !navigator.userActivation || navigator.userActivation.isActive;
  const mayPlay = () => !navigator.userActivation || navigator.userActivation.hasBeenActive;
  const waiting = [];
  const held = new WeakSet();  // sounds that waited and never started
  const NodeStart = window.AudioBufferSourceNode && AudioBufferSourceNode.prototype.start;
  const NodeStop = window.AudioBufferSourceNode && AudioBufferSourceNode.prototype.stop;
  if (NodeStart && NodeStop) {
    AudioBufferSourceNode.prototype.start = function start(...args) {
      if (this.context.state !== 'suspended' || mayPlay() || !audioContexts.includes(this.context)) return NodeStart.apply(this, args);
      // Only a looping sound is still worth hearing once sound runs; the rest just stay quiet.
      held.add(this);
      if (this.loop) waiting.push([this, args]);
      return undefined;
    };
    AudioBufferSourceNode.prototype.stop = function stop(...args) {
      // A sound that waited and never started: nothing to stop, and it no longer waits.
      if (held.delete(this)) return undefined;
      return NodeStop.apply(this, args);
    };
  }
  function soundRuns(context) {
    for (let i = waiting.length - 1; i >= 0; --i) {
      const [node, args] = waiting[i];
      if (node.context !== context) continue;
      waiting.splice(i, 1);
      if (held.delete(node)) NodeStart.apply(node, args);
    }
  }
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
        this.addEventListener('statechange', () => { if (this.state === 'running') soundRuns(this); });
      }
      resume() { return activated() ? super.resume() : Promise.resolve(); }
    };
  }
  function startSound() {
    if (!activated()) return;
    for (const context of audioContexts) {
      if (context.state !== 'suspended' || context.hordeStarting) continue;
      context.hordeStarting = true;
      context.resume().catch(() => {}).finally(() => { context.hordeStarting = false; });
    }
  }

  function firstTap() {
    const root = document.documentElement;
    const standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (!document.fullscreenElement && !standalone && root.requestFullscreen && matchMedia('(pointer: coarse)').matches) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }
  // The events that carry a gesture's activation: a touch counts when it lifts, a mouse when it
  // presses, a key when it goes down. Every gesture starts audio that a hidden tab may have
  // suspended; full screen is asked once.
  let tapped = false;
  for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown']) {
    addEventListener(type, () => {
      if (!tapped && type !== 'keydown') { tapped = true; firstTap(); }
      startSound();
    }, { capture: true });
  }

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

  // The safe area (what a notch, rounded corners or the system's bars leave free) as CSS reports
  // it, handed to the game so its buttons and HUD move in while the 3D view fills the screen.
  const insetProbe = document.createElement('div');
  insetProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(insetProbe);
  let sentInsets = '';
  function sendInsets() {
    if (!window.Module || !Module._HordeWebSafeArea) return;
    const style = getComputedStyle(insetProbe);
    const insets = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map((side) => parseFloat(style[side]) || 0);
    const key = insets.join(',');
    if (key === sentInsets) return;
    sentInsets = key;
    Module._HordeWebSafeArea(...insets);
  }
  addEventListener('resize', sendInsets);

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

  // Downloads a file of the game with its progress. `size` is what the build says it holds;
  // `onBytes(unpacked, travelled, of)` hears the bytes unpacked so far, the bytes that have
  // crossed the network for them (a compressed file's travel less than it unpacks to; a copy the
  // service worker keeps travels not at all) and the bytes that will travel in all.
  async function download(url, size, onBytes) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`The game's file ${url} could not be downloaded (${error.message}). Check the connection and reload.`);
    }
    if (!response.ok) throw new Error(`The game's file ${url} could not be downloaded (HTTP ${response.status}). Reload to try again.`);
    const kept = response.headers.get('X-Horde-Copy') === '1';
    const length = Number(response.headers.get('Content-Length'));
    const packed = response.headers.get('Content-Encoding') && length > 0;
    const of = kept ? 0 : (packed ? length : size);
    const report = (n) => onBytes(n, size ? Math.round(of * Math.min(1, n / size)) : 0, of);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      report(whole.byteLength);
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
      report(received);
    }
    if (size && received !== size) throw new Error(`The game's file ${url} arrived incomplete (${received} of ${size} bytes). Reload to try again.`);
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.byteLength; }
    return bytes.buffer;
  }

  // The service worker keeps the copy that lets the game start without a network. On a first
  // visit the page waits (briefly) for it to take over before fetching the game's big files, so
  // that they travel once, through the worker, which keeps what passes, rather than once for the
  // page and again for the worker's copy. A browser without workers (plain http from another
  // device) fetches directly.
  async function offlineCopy() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    const taken = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    try {
      await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.warn(`[page] No offline copy: ${error.message}`);
      return;
    }
    if (navigator.serviceWorker.controller) return;
    await Promise.race([taken, new Promise((resolve) => setTimeout(resolve, 5000))]);
  }

  // Storage a browser may clear under pressure unless the site asks to keep it. Asked once,
  // after the first save has reached it, so the question (some browsers ask the player) comes
  // when there is progress worth keeping.
  window.hordeStorage = { asked: false, persisted: null };
  function keepStorage() {
    if (window.hordeStorage.asked || !navigator.storage || !navigator.storage.persist) return;
    window.hordeStorage.asked = true;
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .then((kept) => { window.hordeStorage.persisted = kept; })
      .catch(() => { window.hordeStorage.persisted = false; });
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

    let build;
    try {
      const response = await fetch('build.json', { cache: 'no-cache' });
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      build = await response.json();
    } catch (error) {
      fail(`The game's file list (build.json) could not be loaded (${error.message}). Check the connection and reload.`);
      return;
    }
    await offlineCopy();

    // The bar follows the bytes that travel; the text says how many, or that the game comes
    // from the copy this browser keeps.
    const files = ['horde.wasm', 'horde.data'];
    const got = files.map(() => ({ unpacked: 0, travelled: 0, of: null }));
    const unpackedTotal = files.reduce((sum, name) => sum + build.files[name], 0);
    const mb = (n) => (n / 1048576).toFixed(1);
    const shown = () => {
      const known = got.every((g) => g.of !== null);
      const travelled = got.reduce((sum, g) => sum + g.travelled, 0);
      const of = got.reduce((sum, g) => sum + (g.of ?? 0), 0);
      const unpacked = got.reduce((sum, g) => sum + g.unpacked, 0);
      window.hordeTimes.travelled = travelled;
      if (known && of === 0) {
        setProgress(0.9 * unpacked / unpackedTotal, 'Loading the game…');
      } else {
        const total = known ? of : (build.download || unpackedTotal);
        setProgress(0.9 * travelled / (total || 1), `Downloading… ${mb(travelled)} of ${mb(total)} MB`);
      }
    };
    let wasm, data;
    try {
      [wasm, data] = await Promise.all(files.map((name, i) => download(name, build.files[name], (unpacked, travelled, of) => {
        got[i] = { unpacked, travelled, of };
        shown();
      })));
    } catch (error) {
      fail(error.message);
      return;
    }
    setProgress(0.92, 'Starting the game…');

    window.Module = {
      canvas,
      textInput,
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
        sendInsets();
      }],
      onSavesKept: keepStorage,
      onStorageFailure: (text) => notice(`${text}. The game goes on, but progress may not be kept.`),
      onAbort: (what) => fail(`The game stopped with an error (${what}). Reload to start again.`),
      onGameQuit: () => fail('The game has closed. Reload to play again.'),
      // The game stopped before it started (game data it cannot play with, say): its reason,
      // rather than a loading bar that never ends.
      onGameStopped: () => fail(Module.ccall('HordeWebStopMessage', 'string')),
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
      // A turn of the phone or a browser bar that comes and goes may change the insets without a
      // resize.
      sendInsets();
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
