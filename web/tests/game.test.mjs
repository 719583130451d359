// The web game in headless Chromium on a phone-sized touch screen, played as a player would: it
// starts and draws, consent is accepted with a tap, a route is drawn with a finger, two fingers
// zoom within the game's bounds, and a reload keeps the progress.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, phone, siteBuilt, findObject, storeValue } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
let env, context, game;

// Every route shown on the map (one per route drawn).
function activeRoutes(dump) {
  return dump.objects.filter((o) => o.name === 'Route' && o.activeInHierarchy && o.components && o.components.LineController);
}

before(async () => {
  if (skip) return;
  env = await openBrowser();
  context = await env.browser.newContext(phone);
});
after(async () => { if (env) await env.close(); });

test('the game starts, draws at the pixel ratio and logs no errors', { skip }, async () => {
  const t0 = Date.now();
  game = await openGame(env, context);
  console.log(`# first frame ${Date.now() - t0} ms after the page was opened`);
  await game.frames(5);
  const size = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, loadingHidden: document.getElementById('loading').hidden };
  });
  assert.equal(size.w, phone.viewport.width * phone.deviceScaleFactor);
  assert.equal(size.h, phone.viewport.height * phone.deviceScaleFactor);
  assert.ok(size.loadingHidden, 'the loading screen is gone once the game runs');
  const dump = await game.dump();
  assert.ok(dump.frame > 0 && dump.time > 0, 'game time runs');
  // Something other than the clear colour was drawn: the consent dialog's panel.
  const shot = await game.page.screenshot();
  assert.ok(shot.length > 10000, 'a picture was drawn');
  assert.deepEqual(game.errors, []);
});

test('a tap on Accept gives consent', { skip }, async () => {
  await game.tap('Canvas/LoadingMenu/ConsentDialog/Accept');
  const dump = await game.until((d) => storeValue(d, 'ConsentAccept') === 1, 'the consent to be stored');
  assert.equal(storeValue(dump, 'ConsentAccept'), 1);
  assert.deepEqual(game.errors, []);
});

test('a finger dragged from the red factory to the port draws a route', { skip }, async () => {
  // The camera tour after consent ends with the map's input let through.
  await game.until((d) => {
    const blocker = findObject(d, 'Canvas/UI_Blocker');
    const cam = findObject(d, 'Main Camera');
    return blocker && blocker.active === false && cam && cam.components.Animator && cam.components.Animator.enabled === false;
  }, 'the camera tour to end', 60000);
  assert.equal(activeRoutes(await game.dump()).length, 0);
  await game.dragBetween('Factory_Red_0', 'City_Port');
  const dump = await game.until((d) => storeValue(d, 'ConnectCount_Factory_Red_0') === 1, 'the route to be made');
  assert.equal(storeValue(dump, 'ConnectCount_Factory_Red_0_0'), 'City_Port');
  assert.equal(storeValue(dump, 'ConnectCount_City_Port_0'), 'Factory_Red_0');
  assert.equal(activeRoutes(dump).length, 1);
  assert.deepEqual(game.errors, []);
});

test('a pinch zooms in and out within the camera bounds', { skip }, async () => {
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

test('a reload keeps the consent and the route', { skip }, async () => {
  const before = await game.dump();
  await game.load(game.page.url());
  await game.frames(10);
  const dump = await game.dump();
  assert.ok(dump.frame < before.frame, 'a new run of the game');
  assert.equal(storeValue(dump, 'ConsentAccept'), 1);
  assert.equal(storeValue(dump, 'ConnectCount_Factory_Red_0'), 1);
  assert.equal(storeValue(dump, 'ConnectCount_Factory_Red_0_0'), 'City_Port');
  assert.ok(storeValue(dump, 'Money') > 0, 'the money earned is kept');
  const saved = await game.until((d) => activeRoutes(d).length === 1, 'the saved route to come back');
  assert.equal(findObject(saved, 'Canvas/LoadingMenu/ConsentDialog')?.active === true, false, 'no consent question again');
  assert.deepEqual(game.errors, []);
});
