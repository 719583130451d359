// The web game in headless Chromium on a phone-sized touch screen, played as a player would: it
// starts and draws, consent is accepted with a tap, a route is drawn with a finger and the rest of
// the tutorial is played with touches. The tests run in order on one page, each going on from the
// state the last left. What comes after the tutorial starts from a saved game (restart.test.mjs).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, phone, siteBuilt, findObject, storeValue } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
let env, context, game;

// Every route shown on the map (one per route drawn).
function money(dump) { return findObject(dump, 'GameController').components.GameController.Money; }
function shown(dump, path) { const o = findObject(dump, path); return Boolean(o && o.activeInHierarchy); }
// The map takes input: the loading screen is gone and no camera tour is playing.
function tourOver(d) {
  const cam = findObject(d, 'Main Camera');
  return !shown(d, 'Canvas/LoadingMenu') && !shown(d, 'Canvas/UI_Blocker') && cam && cam.components.Animator.enabled === false;
}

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
  const shot = await game.screenshot();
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
  await game.until(tourOver, 'the map to take input', 60);
  assert.ok(shown(await game.dump(), 'Canvas/Tutorial/Stage_1'), 'the tutorial asks for the first route');
  assert.equal(activeRoutes(await game.dump()).length, 0);
  await game.dragBetween('Factory_Red_0', 'City_Port');
  const dump = await game.until((d) => storeValue(d, 'ConnectCount_Factory_Red_0') === 1, 'the route to be made');
  assert.equal(storeValue(dump, 'ConnectCount_Factory_Red_0_0'), 'City_Port');
  assert.equal(storeValue(dump, 'ConnectCount_City_Port_0'), 'Factory_Red_0');
  assert.equal(activeRoutes(dump).length, 1);
  assert.deepEqual(game.errors, []);
});

test('the rest of the tutorial is played with touches', { skip }, async () => {
  // The first sale brings the hint to look at the red factory's upgrades.
  await game.until((d) => shown(d, 'Canvas/Tutorial/Stage_3'), 'the first sale', 120);
  await game.tap('Factory_Red_0');
  await game.until((d) => shown(d, 'Canvas/UpgradePanel'), 'the upgrade panel');
  const ship = 'Canvas/UpgradePanel/ShipRow/Button';
  await game.until((d) => findObject(d, ship).components.Button.interactable, 'money for a second carrier', 120);
  await game.tap(ship);
  await game.until((d) => storeValue(d, 'Ship_LvlFactory_Red_0') === 2, 'the second carrier');
  assert.ok(shown(await game.dump(), 'Canvas/Tutorial/Stage_6'), 'the tutorial points at the green plot');
  // The green plot: one tap shows its price, a second buys it once the money is there.
  const cost = findObject(await game.dump(), 'Plot_Green').components.BuyFabricSc.Cost;
  await game.until((d) => money(d) >= cost + 1, `money for the green plot (${cost})`, 300);
  await game.tap('Plot_Green');
  await game.until((d) => shown(d, 'Plot_Green/BuyButton'), 'the plot offer');
  await game.tap('Plot_Green');
  await game.until((d) => storeValue(d, 'BuyPlot_Green') === 1, 'the green factory bought');
  await game.until((d) => shown(d, 'Factory_Green'), 'the green factory');
  await game.dragBetween('Factory_Green', 'Factory_Red_0');
  const done = await game.until((d) => storeValue(d, 'Obuch') === 1, 'the tutorial to be completed');
  assert.equal(storeValue(done, 'ConnectCount_Factory_Green_0'), 'Factory_Red_0');
  await game.until(tourOver, 'the closing camera tour', 60);
  // The same on every machine but for a few frames: the test clock makes game time a count of frames.
  console.log(`# tutorial played through by touch in ${(await game.gameSeconds()).toFixed(1)} s of game time, ${await game.framesRun()} frames`);
  assert.deepEqual(game.errors, []);
});
