// Starts the game's program on this page: shows how much of it has downloaded, hands the canvas
// over, pauses and saves the game when the page is hidden or closed, and offers a few read-outs of
// the running game (window.freight) that the browser tests use.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');

  // Bytes of each download (the program and its packed data), for one progress bar.
  const downloads = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };
  function showProgress() {
    let loaded = 0, total = 0;
    for (const d of Object.values(downloads)) { loaded += d.loaded; total += d.total; }
    const fraction = total > 0 ? Math.min(1, loaded / total) : 0;
    fill.style.width = (fraction * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
    status.textContent = total > 0 ? 'Loading… ' + (loaded / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB' : 'Loading…';
  }
  function fail(text) {
    loading.hidden = false;
    status.textContent = text;
    console.error('freight-isles: ' + text);
  }

  // A response's bytes, read as they arrive so the bar moves while a phone downloads them.
  async function readWithProgress(response, entry) {
    const length = Number(response.headers.get('Content-Length')) || 0;
    // A compressed response's length is not the length of what is read.
    const encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
    entry.total = encoded ? 0 : length;
    if (!response.body || !entry.total) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      entry.loaded = entry.total = bytes.length;
      showProgress();
      return bytes;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      entry.loaded += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(entry.loaded);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    entry.total = entry.loaded;
    showProgress();
    return bytes;
  }

  // The program's code, asked for as soon as the page runs this script rather than once the
  // program's JavaScript has arrived, and compiled while its bytes arrive: start-up waits on the
  // slower of the download and the compiler, not on both one after the other.
  async function compileProgram(url, entry) {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const type = response.headers.get('Content-Type') || '';
    if (WebAssembly.compileStreaming && type.split(';')[0].trim() === 'application/wasm') {
      // The bar follows a copy of the stream; the compiler reads the response itself.
      readWithProgress(response.clone(), entry).catch(() => {});
      return WebAssembly.compileStreaming(response);
    }
    return WebAssembly.compile(await readWithProgress(response, entry));
  }
  const program = compileProgram('freight-isles-web.wasm', downloads.wasm);
  program.catch(() => {});  // reported when the program asks for its code (instantiateWasm below)

  const lineLevel = /^\[(info|warning|error)\] /;
  const Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    // The game's log comes on standard error as "[level] text".
    printErr: (text) => {
      const m = lineLevel.exec(text);
      if (!m) console.warn(text);
      else if (m[1] === 'error') console.error(text);
      else if (m[1] === 'warning') console.warn(text);
      else console.log(text);
    },
    // The packed data reports "Downloading data... (loaded/total)".
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) { downloads.data.loaded = Number(m[1]); downloads.data.total = Number(m[2]); showProgress(); }
    },
    instantiateWasm: (imports, receive) => {
      program
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => fail('The game could not be loaded: ' + e.message));
      return {};
    },
    onGameStarted: (error) => {
      if (error) { fail('The game cannot start: ' + error); return; }
      loading.hidden = true;
      window.freight.started = true;
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  };
  window.Module = Module;

  // Hidden (another tab, the phone's home screen) or closed: pause and save. Shown again: go on.
  function setHidden(hidden) {
    if (Module._freight_set_hidden) Module._freight_set_hidden(hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', () => setHidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => setHidden(true));
  window.addEventListener('pageshow', (e) => { if (e.persisted) setHidden(document.visibilityState === 'hidden'); });

  function text(pointer) { return Module.UTF8ToString(pointer); }
  function withName(name, fn) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const buffer = Module._malloc(size);
    try { Module.stringToUTF8(name, buffer, size); return fn(buffer); } finally { Module._free(buffer); }
  }
  window.freight = {
    started: false,
    // The whole game state as the headless runner's dump (JSON text); `brief`: objects that are only
    // looks by their path and flags alone.
    dump: (brief) => text(Module._freight_dump(brief ? 1 : 0)),
    // Where (CSS pixels) a finger touches a named building, object or UI element.
    touchPoint: (name) => JSON.parse(withName(name, (p) => text(Module._freight_touch_point(p)))),
    // Game frames run, and how many of them were drawn (fewer only when a test page asks for it).
    framesRun: () => Module._freight_frames_run(),
    // A test page that runs the frames itself (freightTestClock.stepped) runs n of them at once.
    runFrames: (n) => Module._freight_run_frames(n),
    // Draws the game as it stands, for a picture between the frames a test page has drawn.
    draw: () => Module._freight_draw(),
    framesDrawn: () => Module._freight_frames_drawn(),
    gameSeconds: () => Module._freight_game_seconds(),
    cameraSize: () => Module._freight_camera_size(),
  };
  Module.freightDump = window.freight.dump;
  showProgress();
})();
