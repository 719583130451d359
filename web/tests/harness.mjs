// What every browser test of the web game needs: the built site served from 127.0.0.1 on a free
// port, Debian's Chromium headless with a touch screen, the page's errors collected, and fingers
// that press where the game shows things (multi-touch through the browser's own touch events).
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, defaultRoot } from '../serve.mjs';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteRoot = process.env.FREIGHT_WEB_SITE || defaultRoot;

const chromiumPath = process.env.FREIGHT_CHROMIUM || '/usr/bin/chromium';
const launchArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];

// A phone-sized screen with a pixel ratio of 2, as many phones have.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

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

// A page of the game with its console errors and uncaught exceptions collected in `errors`.
export async function openGame(env, context) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.FREIGHT_WEB_DEBUG) console.log('[page ' + m.type() + '] ' + m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const game = new Game(page, errors);
  await game.load(env.url);
  return game;
}

export class Game {
  constructor(page, errors) { this.page = page; this.errors = errors; this.cdp = null; this.started = null; }

  async load(url) {
    const t0 = Date.now();
    await this.page.goto(url);
    await this.waitStarted();
    return Date.now() - t0;
  }

  async waitStarted(timeout = 60000) {
    await this.page.waitForFunction(() => window.freight && window.freight.started && window.freight.framesDrawn() > 0,
      null, { timeout, polling: 50 });
  }

  async dump() { return JSON.parse(await this.page.evaluate(() => window.freight.dump())); }
  async cameraSize() { return this.page.evaluate(() => window.freight.cameraSize()); }
  async framesDrawn() { return this.page.evaluate(() => window.freight.framesDrawn()); }

  async pointOf(name) {
    const p = await this.page.evaluate((n) => window.freight.touchPoint(n), name);
    if (p.error) throw new Error('no touch point for ' + name + ': ' + p.error);
    return p;
  }

  // Waits until the game has run `frames` more frames (game time passes with the display).
  async frames(frames) {
    const start = await this.framesDrawn();
    await this.page.waitForFunction((n) => window.freight.framesDrawn() >= n, start + frames, { polling: 'raf', timeout: 30000 });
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
  async pinch(startGap, endGap, steps = 15) {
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

  // Polls the dump until `check(dump)` holds.
  async until(check, what, timeout = 30000) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      last = await this.dump();
      if (check(last)) return last;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await this.page.waitForTimeout(200);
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
