// A player coming back after the tutorial, in headless Chromium on a phone-sized touch screen: the
// game starts from the save the headless runner leaves after playing the tutorial (the same-state
// test shows the runner and the browser play alike), brings back every route with no consent
// question and no tutorial, zooms with two fingers within the camera's bounds, and keeps the progress
// over a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openBrowser, openGame, phone, siteBuilt, findObject, storeValue, nativeSim, storeMadeByRunner, repoRoot } from './harness.mjs';

const skip = !siteBuilt() ? 'the web game is not built (bash scripts/web-build.sh)' : !nativeSim ? 'no native freight-sim (build/freight-sim)' : false;
let env, game, saved;

function shown(dump, p) { const o = findObject(dump, p); return Boolean(o && o.activeInHierarchy); }
function activeRoutes(dump) {
  return dump.objects.filter((o) => o.name === 'Route' && o.activeInHierarchy && o.components && o.components.LineController);
}
const keptKeys = ['Obuch', 'ConsentAccept', 'BuyPlot_Green', 'Ship_LvlFactory_Red_0', 'ConnectCount_Factory_Red_0',
  'ConnectCount_Factory_Red_0_0', 'ConnectCount_Factory_Green_0'];

before(async () => {
  if (skip) return;
  saved = storeMadeByRunner(path.join(repoRoot, 'web', 'tests', 'fixtures', 'tutorial.json'), 140);
  env = await openBrowser();
  game = await openGame(env, await env.browser.newContext(phone), { store: saved });
});
after(async () => { if (env) await env.close(); });

test('a saved game after the tutorial comes back with its routes, no consent question and no tutorial', { skip }, async () => {
  assert.match(saved, /"Obuch" 1/, 'the runner finished the tutorial');
  const dump = await game.until((d) => activeRoutes(d).length === 2, 'both saved routes to come back');
  assert.equal(storeValue(dump, 'Obuch'), 1);
  assert.equal(storeValue(dump, 'ConsentAccept'), 1);
  assert.equal(shown(dump, 'Canvas/LoadingMenu/ConsentDialog'), false, 'no consent question again');
  assert.equal(shown(dump, 'Obuchenie'), false, 'no tutorial again');
  assert.ok(shown(dump, 'Factory_Green'), 'the bought factory is there');
  assert.deepEqual(game.errors, []);
});

test('a pinch zooms in and out within the camera bounds', { skip }, async () => {
  await game.until((d) => !shown(d, 'Canvas/LoadingMenu') && !shown(d, 'Canvas/UI_Blocker'), 'the map to take input', 60);
  const start = await game.cameraSize();
  await game.pinch(80, 380);  // fingers apart: closer in
  const closer = await game.cameraSize();
  assert.ok(closer < start, `zoomed in: ${closer} < ${start}`);
  // Far more spreading than the bounds allow: it stops inside them.
  for (let i = 0; i < 3; ++i) await game.pinch(40, 380);
  const nearest = await game.cameraSize();
  assert.ok(nearest > 190 && nearest <= closer, `within the near bound: ${nearest}`);
  for (let i = 0; i < 4; ++i) await game.pinch(380, 40);  // fingers together: further out
  const farthest = await game.cameraSize();
  assert.ok(farthest > nearest && farthest < 300, `within the far bound: ${farthest}`);
  assert.deepEqual(game.errors, []);
});

test('a reload keeps the progress', { skip }, async () => {
  await game.frames(30);
  const before = await game.dump();
  await game.load(game.page.url());
  await game.frames(10);
  const dump = await game.dump();
  assert.ok(dump.frame < before.frame, 'a new run of the game');
  for (const key of keptKeys) assert.deepEqual(storeValue(dump, key), storeValue(before, key), key);
  assert.ok(storeValue(dump, 'Money') >= storeValue(before, 'Money') - 1e-3, 'the money is kept');
  const back = await game.until((d) => activeRoutes(d).length === 2, 'both saved routes to come back');
  assert.equal(shown(back, 'Canvas/LoadingMenu/ConsentDialog'), false, 'no consent question again');
  assert.deepEqual(game.errors, []);
});
