// How long the game takes from opening its page to its first drawn frame in headless Chromium, and
// where that time goes: the downloads, compiling and starting the WebAssembly, the program's own
// start-up (scene, store, renderer) and the first frame. Every load is a new browser context, so
// nothing is cached between loads; the figure is the median of the loads.
//   taskset -c 2-14 node web/first-frame.mjs [--loads N] [--root DIR]
import { chromium } from 'playwright-core';
import path from 'node:path';
import { startServer, defaultRoot } from './serve.mjs';

const argv = process.argv.slice(2);
let loads = 9, root = defaultRoot;
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === '--loads') loads = Number(argv[++i]);
  else if (argv[i] === '--root') root = path.resolve(argv[++i]);
  else throw new Error('usage: node web/first-frame.mjs [--loads N] [--root DIR]');
}

// Runs in the page before its own scripts: notes when the WebAssembly is compiled and started, when
// main() has set the game up, and the end of the first animation frame in which the game drew.
function watchStartUp() {
  const marks = (window.freightStartUp = {});
  const now = () => performance.now();
  for (const name of ['instantiate', 'instantiateStreaming', 'compile', 'compileStreaming']) {
    const original = WebAssembly[name];
    if (!original) continue;
    WebAssembly[name] = function (...args) {
      marks.wasmStart ??= now();
      return original.apply(this, args).then((r) => { marks.wasmReady ??= now(); return r; });
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    callback(t);
    if (marks.firstFrame === undefined && window.freight && window.freight.framesDrawn && window.freight.started &&
        window.freight.framesDrawn() > 0) marks.firstFrame = now();
  });
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(m) {
      const started = m.onGameStarted;
      m.onGameStarted = (error) => { marks.started = now(); started(error); };
      Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
    },
  });
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

const { server, url } = await startServer({ root, host: '127.0.0.1', port: 0 });
const browser = await chromium.launch({
  executablePath: process.env.FREIGHT_CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const rows = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.addInitScript(watchStartUp);
    await page.goto(url);
    await page.waitForFunction(() => window.freightStartUp && window.freightStartUp.firstFrame !== undefined, null,
      { timeout: 60000, polling: 20 });
    const row = await page.evaluate(() => {
      const end = (name) => {
        const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith(name));
        return e ? e.responseEnd : NaN;
      };
      return { ...window.freightStartUp, wasmBytes: end('.wasm'), dataBytes: end('.data'), js: end('.js') };
    });
    if (errors.length) throw new Error('the page failed: ' + errors.join('; '));
    rows.push(row);
    await context.close();
  }
} finally {
  await browser.close();
  await new Promise((r) => server.close(r));
}

const columns = [
  ['program .js downloaded', 'js'],
  ['.wasm downloaded', 'wasmBytes'],
  ['.data downloaded', 'dataBytes'],
  ['WebAssembly compiled', 'wasmReady'],
  ['main() done (game set up)', 'started'],
  ['first frame drawn', 'firstFrame'],
];
console.log(`first frame in headless Chromium, ${loads} loads, ms after opening the page (median, min..max):`);
for (const [label, key] of columns) {
  const v = rows.map((r) => r[key]).filter((x) => Number.isFinite(x));
  if (!v.length) continue;
  console.log(`  ${label.padEnd(28)} ${median(v).toFixed(0).padStart(6)}   (${Math.min(...v).toFixed(0)}..${Math.max(...v).toFixed(0)})`);
}
