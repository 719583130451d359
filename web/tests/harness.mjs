// What every browser test of the web game needs: the built site served from 127.0.0.1 on a free
// port, Debian's Chromium headless with a touch screen, the page's errors collected, and fingers
// that press where the game shows things (multi-touch through the browser's own touch events).
//
// The game runs on the test clock: every frame the game runs is exactly 1/60 s of game time, so a
// test plays the same game on a fast machine and on a busy one, only faster or slower. Tests wait on
// game time and on the game's state, never on the wall clock; the wall-clock limits below only stop a
// page that has hung. The test runs the game's frames itself (`frames(n)` runs n of them), so the
// game plays exactly as many frames between two touches on every machine, and a slow machine does
// not wait for the browser's animation frames (60 a second at most). Of the frames run, every
// `drawEvery`-th is drawn, and `screenshot()` draws the game as it stands: the tests read the game's
// state, and drawing every frame with software WebGL took most of a slow machine's time.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, defaultRoot } from '../serve.mjs';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteRoot = process.env.FREIGHT_WEB_SITE || defaultRoot;

const chromiumPath = process.env.FREIGHT_CHROMIUM || '/usr/bin/chromium';
const launchArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  // Frames as fast as the machine draws them, not at the display's 60 a second: with the test clock
  // this only shortens a test, it does not change what it plays.
  '--disable-gpu-vsync', '--disable-frame-rate-limit'];

// Game time of one frame under the test clock, and how many game frames go to each drawn one.
export const frameSeconds = 1 / 60;
export const drawEvery = 30;
// Longest a page may take, in wall time, to draw the frames a test waits for before it counts as hung.
const hungPageMs = Number(process.env.FREIGHT_WEB_HUNG_MS) || 20 * 60 * 1000;

// A phone-sized screen with a pixel ratio of 2, as many phones have.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The headless runner built natively, which makes the saved games the browser tests start from.
export const nativeSim = process.env.FREIGHT_NATIVE_SIM || [path.join(repoRoot, 'build', 'freight-sim'),
  path.join(repoRoot, 'build-web', 'freight-sim')].find((p) => existsSync(p));

// The store file the headless runner leaves after playing `script` for `seconds` of game time, as text.
export function storeMadeByRunner(script, seconds) {
  const dir = mkdtempSync(path.join(tmpdir(), 'freight-web-store-'));
  try {
    const store = path.join(dir, 'game.prefs');
    execFileSync(nativeSim, ['--script', script, '--seconds', String(seconds), '--store', store, '--dump', path.join(dir, 'dump.json')],
      { cwd: repoRoot, stdio: ['ignore', 'ignore', 'pipe'] });
    return readFileSync(store, 'utf8');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export function siteBuilt() {
  return existsSync(path.join(siteRoot, 'index.html')) && existsSync(path.join(siteRoot, 'freight-isles-web.wasm'));
}

export async function openBrowser() {
  const { server, url } = await startServer({ root: siteRoot, host: '127.0.0.1', port: 0 });
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: launchArgs });
  return {
    url, browser,
    async close() { await browser.close(); await new Promise((r) => server.close(r)); },
  };
}

// A page of the game with its console errors and uncaught exceptions collected in `errors`, on the
// test clock unless `realClock` is asked for. `store` (the text of a store file, as the headless
// runner writes it) is put in the page's localStorage before the game starts, so a test can begin
// where its subject begins.
export async function openGame(env, context, { realClock = false, store = null } = {}) {
  const page = await context.newPage();
  if (!realClock) {
    await page.addInitScript((clock) => { window.freightTestClock = clock; }, { frameSeconds, drawEvery, stepped: true });
  }
  if (store !== null) {
    await page.addInitScript((text) => {
      // Only on the first load of this page: a reload must find what the game itself saved.
      if (!sessionStorage.getItem('freight-test-store-placed')) {
        localStorage.setItem('freight-isles.store', text);
        sessionStorage.setItem('freight-test-store-placed', '1');
      }
    }, store);
  }
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.FREIGHT_WEB_DEBUG) console.log('[page ' + m.type() + '] ' + m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const game = new Game(page, errors, { stepped: !realClock });
  await game.load(env.url);
  return game;
}

export class Game {
  // `stepped`: the game runs frames only when the test runs them (the test clock).
  constructor(page, errors, { stepped = false } = {}) {
    this.page = page; this.errors = errors; this.stepped = stepped; this.cdp = null; this.started = null;
  }

  async load(url) {
    const t0 = Date.now();
    await this.page.goto(url);
    await this.waitStarted();
    return Date.now() - t0;
  }

  // Until the game has started and drawn its first frame (run by the test when it runs the frames).
  async waitStarted(timeout = hungPageMs) {
    await this.page.waitForFunction((stepped) => window.freight && window.freight.started && (stepped || window.freight.framesDrawn() > 0),
      this.stepped, { timeout, polling: 50 });
    if (this.stepped) await this.frames(1);
  }

  // The game's state as the headless runner dumps it. Unless `full` is asked for, the objects that are
  // only looks (the map's many pieces) come by path and flags alone: that is what the tests read, and
  // the whole of it costs a slow machine half a second each time.
  async dump({ full = false } = {}) { return JSON.parse(await this.page.evaluate((f) => window.freight.dump(!f), full)); }

  // A picture of the page with the game drawn as it stands.
  async screenshot(options = {}) {
    await this.page.evaluate(() => window.freight.draw());
    return this.page.screenshot(options);
  }
  async cameraSize() { return this.page.evaluate(() => window.freight.cameraSize()); }
  async framesRun() { return this.page.evaluate(() => window.freight.framesRun()); }
  async framesDrawn() { return this.page.evaluate(() => window.freight.framesDrawn()); }
  async gameSeconds() { return this.page.evaluate(() => window.freight.gameSeconds()); }

  async pointOf(name) {
    const p = await this.page.evaluate((n) => window.freight.touchPoint(n), name);
    if (p.error) throw new Error('no touch point for ' + name + ': ' + p.error);
    return p;
  }

  // Runs, or waits until the game has run, `frames` more frames (game time passes with the frames
  // run). A paused game runs none.
  async frames(frames) {
    if (this.stepped) {
      await this.page.evaluate((n) => window.freight.runFrames(n), frames);
      return;
    }
    const start = await this.framesRun();
    await this.page.waitForFunction((n) => window.freight.framesRun() >= n, start + frames, { polling: 'raf', timeout: hungPageMs });
  }

  // Waits for `count` of the page's own animation frames, whether or not the game draws in them
  // (a hidden, paused game draws none).
  async pageFrames(count) {
    await this.page.evaluate((n) => new Promise((done) => {
      let seen = 0;
      const next = () => { if (++seen >= n) done(); else requestAnimationFrame(next); };
      requestAnimationFrame(next);
    }), count);
  }

  async touches(type, points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(name) {
    const p = await this.pointOf(name);
    await this.touches('touchStart', [p]);
    await this.frames(2);
    await this.touches('touchEnd', []);
    await this.frames(2);
  }

  // One finger from a to b in `steps` moves, a frame or more apart.
  async drag(from, to, steps = 20) {
    await this.touches('touchStart', [from]);
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touches('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
      await this.frames(1);
    }
    await this.frames(2);
    await this.touches('touchEnd', []);
    await this.frames(3);
  }

  async dragBetween(fromName, toName) { await this.drag(await this.pointOf(fromName), await this.pointOf(toName)); }

  // Two fingers about the screen's centre, from `startGap` to `endGap` CSS pixels apart.
  async pinch(startGap, endGap, steps = 8) {
    const { width, height } = this.page.viewportSize();
    const cx = width / 2, cy = height / 2;
    const at = (gap) => [{ x: cx - gap / 2, y: cy, id: 1 }, { x: cx + gap / 2, y: cy, id: 2 }];
    await this.touches('touchStart', at(startGap));
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      await this.touches('touchMove', at(startGap + (endGap - startGap) * (i / steps)));
      await this.frames(1);
    }
    await this.touches('touchEnd', []);
    await this.frames(3);
  }

  // Reads the dump every half second of game time until `check(dump)` holds; fails once `gameSeconds`
  // of game time have passed without it.
  async until(check, what, gameSeconds = 30) {
    const startTime = await this.gameSeconds();
    let last;
    for (;;) {
      last = await this.dump();
      if (check(last)) return last;
      if (last.time - startTime > gameSeconds) {
        throw new Error(`waited ${gameSeconds} s of game time (${startTime.toFixed(2)} → ${last.time.toFixed(2)}) for ${what}`);
      }
      await this.frames(Math.round(0.5 / frameSeconds));
    }
  }
}

// Reading the dump: objects by path (the dump lists every object with its path), store values.
export function findObject(dump, pathText) {
  return dump.objects.find((o) => o.path === pathText) || null;
}

export function storeValue(dump, key) {
  const v = dump.store[key];
  return v ? v.value : undefined;
}
