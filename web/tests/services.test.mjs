// The browser's services as the game uses them: vibration through navigator.vibrate, the privacy
// address in a new tab without a handle on the game (noopener), and hiding the page pausing the
// game and saving it, with no jump in game time when it is shown again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { openBrowser, openGame, phone, siteBuilt, findObject, storeValue, repoRoot } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
let env, game;

function shown(dump, p) { const o = findObject(dump, p); return Boolean(o && o.activeInHierarchy); }

// The page's vibrations and opened windows are recorded instead of reaching the machine.
function recordServices() {
  window.__vibrations = [];
  window.__opened = [];
  Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (p) => { window.__vibrations.push(p); return true; } });
  window.open = (...args) => { window.__opened.push(args); return null; };
}

// What the page's own listener sees when the phone's home button is pressed or the tab changes.
async function setVisibility(page, state) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

before(async () => {
  if (skip) return;
  env = await openBrowser();
  const context = await env.browser.newContext(phone);
  await context.addInitScript(recordServices);
  // The real clock: what this page shows is how the game's own clock treats a hidden page.
  game = await openGame(env, context, { realClock: true });
  await game.tap('Canvas/LoadingMenu/ConsentDialog/Accept');
  await game.until((d) => !shown(d, 'Canvas/LoadingMenu'), 'the loading screen to go');
});
after(async () => { if (env) await env.close(); });

test('a press on the menu button vibrates the phone', { skip }, async () => {
  await game.tap('Canvas/HUD/SettingsButton');
  await game.until((d) => shown(d, 'Canvas/SettingsMenu'), 'the settings menu');
  const vibrations = await game.page.evaluate(() => window.__vibrations);
  assert.ok(vibrations.length >= 1, 'navigator.vibrate was called');
  assert.ok(vibrations.every((v) => (typeof v === 'number' && v > 0) || (Array.isArray(v) && v.length > 0)), JSON.stringify(vibrations));
  const dump = await game.dump();
  assert.ok(dump.haptics.length >= vibrations.length, 'every vibration is in the dump');
});

test('the privacy policy opens in a new tab without a handle on the game', { skip }, async () => {
  const settings = JSON.parse(readFileSync(path.join(repoRoot, 'content', 'settings.json'), 'utf8'));
  await game.tap('Canvas/SettingsMenu/Privacy');
  await game.page.waitForFunction(() => window.__opened.length > 0, null, { timeout: 10000 });
  const opened = await game.page.evaluate(() => window.__opened);
  assert.equal(opened.length, 1);
  const [url, target, features] = opened[0];
  assert.ok(url.startsWith('https://'), url);
  assert.equal(url, settings.privacyUrl);
  assert.equal(target, '_blank');
  assert.match(features, /noopener/);
  assert.deepEqual((await game.dump()).openedUrls, [url]);
  await game.tap('Canvas/SettingsMenu/Close');
  await game.until((d) => !shown(d, 'Canvas/SettingsMenu'), 'the settings menu to close');
});

test('hiding the page pauses and saves the game; shown again it goes on without a jump', { skip }, async () => {
  await setVisibility(game.page, 'hidden');
  const hidden = await game.dump();
  assert.equal(hidden.paused, true);
  const saved = await game.page.evaluate(() => localStorage.getItem('freight-isles.store'));
  assert.match(saved || '', /^FREIGHT-ISLES-PREFERENCES 1\n/);
  assert.match(saved, /"ConsentAccept" 1/);
  const framesHidden = await game.framesRun();
  // Two seconds of the page's animation frames at 60 a second: the page goes on, the hidden game does not.
  await game.pageFrames(120);
  assert.equal(await game.framesRun(), framesHidden, "no frames while hidden");
  assert.equal((await game.dump()).time, hidden.time, 'game time stands still while hidden');
  await setVisibility(game.page, 'visible');
  await game.frames(5);
  const shownAgain = await game.dump();
  assert.equal(shownAgain.paused, false);
  // Five frames, each at most a quarter second of game time, are less than the time spent hidden.
  assert.ok(shownAgain.time > hidden.time && shownAgain.time - hidden.time < 1.5, `${hidden.time} → ${shownAgain.time}`);
  assert.equal(storeValue(shownAgain, 'ConsentAccept'), 1);
  assert.deepEqual(game.errors, []);
});
