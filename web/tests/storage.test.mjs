// A damaged saved game in the page's localStorage is kept, character for character, under its own key;
// when the browser has no room for that copy, the damaged save stays where it was and the game says so
// instead of saving over it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, phone, siteBuilt } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
const mainKey = 'freight-isles.store';
const damagedKey = 'freight-isles.store.damaged';
// A store whose check sum is wrong, with characters no byte can hold (a player's city named in Esperanto).
const damaged = 'FREIGHT-ISLES-PREFERENCES 1\ni "Obuch" 1\ns "CityName" "Ĉeĥio €100 ✓"\nend 2 00000000\n' + '#'.repeat(300000);
let env;

before(async () => { if (!skip) env = await openBrowser(); });
after(async () => { if (env) await env.close(); });

// Puts the damaged save in place on the page's first load; with `fill`, fills the rest of localStorage
// until the browser refuses even a few characters more.
function placeDamaged({ text, fill }) {
  if (sessionStorage.getItem('freight-test-placed')) return;
  sessionStorage.setItem('freight-test-placed', '1');
  localStorage.clear();
  localStorage.setItem('freight-isles.store', text);
  if (!fill) return;
  let chunk = 'x'.repeat(1 << 20), n = 0;
  while (chunk.length >= 8) {
    try { localStorage.setItem('filler-' + n, chunk); n += 1; } catch { chunk = chunk.slice(0, chunk.length >> 1); }
  }
}

async function setVisibility(page, state) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

const logTexts = (dump) => dump.log.map((l) => l.text).join('\n');

test('a damaged save is kept whole under its own key, characters above 255 included', { skip }, async () => {
  const context = await env.browser.newContext(phone);
  await context.addInitScript(placeDamaged, { text: damaged, fill: false });
  const game = await openGame(env, context);
  const kept = await game.page.evaluate((k) => localStorage.getItem(k), damagedKey);
  assert.equal(kept === null ? null : kept.length, damaged.length);
  assert.ok(kept === damaged, 'the kept copy is the damaged text exactly');
  assert.match(logTexts(await game.dump()), /damaged saved game was kept/);
  await context.close();
});

test('a damaged save with no room for its copy stays where it is and nothing is saved over it', { skip }, async () => {
  const context = await env.browser.newContext(phone);
  await context.addInitScript(placeDamaged, { text: damaged, fill: true });
  const game = await openGame(env, context);
  const log = logTexts(await game.dump());
  assert.doesNotMatch(log, /damaged saved game was kept/, 'the log does not claim a copy that is not there');
  assert.match(log, /could not be copied/);
  assert.equal(await game.page.evaluate((k) => localStorage.getItem(k), damagedKey), null);

  // Hiding the page saves the game: the damaged save must still be there afterwards.
  await setVisibility(game.page, 'hidden');
  await setVisibility(game.page, 'visible');
  await game.frames(5);
  const main = await game.page.evaluate((k) => localStorage.getItem(k), mainKey);
  assert.ok(main === damaged, 'the only copy of the damaged save was not replaced');
  // Besides the two lines about the damaged save, the page reports no error.
  assert.deepEqual(game.errors.filter((e) => !/could not be copied|Preferences file .* could not be read/.test(e)), []);
  await context.close();
});
