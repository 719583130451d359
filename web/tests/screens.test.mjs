// The web game on screens of other shapes than the upright phone: a phone turned sideways, a tablet,
// a phone turned while it plays, and a phone whose notch and home bar take part of the screen. The
// rectangles come from the game's own layout (each UI element's "screenRect" in the dump, in buffer
// pixels from the bottom left), so the tests read what the engine laid out.
//   FREIGHT_WEB_SHOTS=folder   also writes screenshots of each screen there
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openBrowser, openGame, siteBuilt, findObject, storeValue } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
const shots = process.env.FREIGHT_WEB_SHOTS || '';

const phoneTurned = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const phoneUpright = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
// The 820x1180-pixel tablet of the screen list, at one pixel per point.
const tablet = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

function shown(dump, p) { const o = findObject(dump, p); return Boolean(o && o.activeInHierarchy); }
function rectOf(dump, p) {
  const o = findObject(dump, p);
  assert.ok(o && o.components.UIRect, 'no UI element ' + p);
  return o.components.UIRect.screenRect;
}
function tourOver(d) {
  const cam = findObject(d, 'Main Camera');
  return !shown(d, 'Canvas/LoadingMenu') && !shown(d, 'Canvas/UI_Blocker') && cam && cam.components.Animator.enabled === false;
}
// Every listed element is shown and lies wholly inside the given area [x, y, w, h].
function assertInside(dump, paths, area, what) {
  for (const p of paths) {
    assert.ok(shown(dump, p), `${what}: ${p} is not shown`);
    const [x, y, w, h] = rectOf(dump, p);
    assert.ok(w > 0 && h > 0, `${what}: ${p} is empty`);
    assert.ok(x >= area[0] - 0.5 && y >= area[1] - 0.5 && x + w <= area[0] + area[2] + 0.5 && y + h <= area[1] + area[3] + 0.5,
      `${what}: ${p} at [${[x, y, w, h].map((n) => n.toFixed(1))}] leaves [${area}]`);
  }
}
async function shot(game, name) {
  if (shots) await game.screenshot({ path: path.join(shots, name + '.png') });
}
function screenOf(options) {
  return [0, 0, options.viewport.width * options.deviceScaleFactor, options.viewport.height * options.deviceScaleFactor];
}

const consentButtons = ['Canvas/LoadingMenu/ConsentDialog/Accept', 'Canvas/LoadingMenu/ConsentDialog/Decline',
  'Canvas/LoadingMenu/ConsentDialog/Text'];
const hud = ['Canvas/HUD/MoneyPanel/MoneyText', 'Canvas/HUD/SettingsButton'];
const panel = ['Canvas/UpgradePanel/SpeedRow/Button', 'Canvas/UpgradePanel/StockRow/Button',
  'Canvas/UpgradePanel/ShipRow/Button', 'Canvas/UpgradePanel/Title_Red'];

// Consent, the first route and the first upgrade, by touch, checking the screen at each step.
async function playToTheSecondCarrier(game, screen, name) {
  let dump = await game.dump();
  assertInside(dump, consentButtons, screen, name + ', consent');
  await shot(game, name + '-consent');
  await game.tap('Canvas/LoadingMenu/ConsentDialog/Accept');
  dump = await game.until(tourOver, 'the map to take input', 60);
  assertInside(dump, [...hud, 'Canvas/Tutorial/Stage_1'], screen, name + ', stage 1');
  await shot(game, name + '-stage1');
  await game.dragBetween('Factory_Red_0', 'City_Port');
  await game.until((d) => shown(d, 'Canvas/Tutorial/Stage_3'), 'the first sales', 120);
  await game.tap('Factory_Red_0');
  dump = await game.until((d) => shown(d, 'Canvas/UpgradePanel'), 'the upgrade panel');
  assertInside(dump, [...hud, ...panel, 'Canvas/Tutorial/Stage_4/Hint'], screen, name + ', upgrade panel');
  await shot(game, name + '-panel');
  const ship = 'Canvas/UpgradePanel/ShipRow/Button';
  await game.until((d) => findObject(d, ship).components.Button.interactable, 'money for a second carrier', 120);
  await game.tap(ship);
  await game.until((d) => storeValue(d, 'Ship_LvlFactory_Red_0') === 2, 'the second carrier');
  return game.dump();
}

test('on a phone turned sideways the UI is whole and the tutorial plays by touch, the panel at the side', { skip }, async () => {
  const env = await openBrowser();
  try {
    const game = await openGame(env, await env.browser.newContext(phoneTurned));
    const screen = screenOf(phoneTurned);
    await game.frames(3);
    const dump = await playToTheSecondCarrier(game, screen, 'phone-landscape');
    // The upgrade panel stood at the right edge, the stage hint at the top left, clear of each other.
    const [px, , pw] = rectOf(dump, 'Canvas/UpgradePanel');
    assert.ok(px > screen[2] * 0.3 && Math.abs(px + pw - screen[2]) < screen[3] * 0.05, `the panel at x ${px} stands at the right`);
    assert.ok(shown(await game.dump(), 'Canvas/Tutorial/Stage_6'), 'the tutorial goes on to the green plot');
    assert.deepEqual(game.errors, []);
  } finally {
    await env.close();
  }
});

test('on a tablet the UI is whole and the tutorial plays by touch', { skip }, async () => {
  const env = await openBrowser();
  try {
    const game = await openGame(env, await env.browser.newContext(tablet));
    await game.frames(3);
    await playToTheSecondCarrier(game, screenOf(tablet), 'tablet');
    assert.ok(shown(await game.dump(), 'Canvas/Tutorial/Stage_6'), 'the tutorial goes on to the green plot');
    assert.deepEqual(game.errors, []);
  } finally {
    await env.close();
  }
});

test('turning the phone lays the UI out again for the new shape at once', { skip }, async () => {
  const env = await openBrowser();
  try {
    const game = await openGame(env, await env.browser.newContext(phoneUpright));
    await game.tap('Canvas/LoadingMenu/ConsentDialog/Accept');
    let dump = await game.until(tourOver, 'the map to take input', 60);
    assertInside(dump, [...hud, 'Canvas/Tutorial/Stage_1'], screenOf(phoneUpright), 'upright');
    const upright = rectOf(dump, 'Canvas/Tutorial/Stage_1');
    await shot(game, 'phone-upright-stage1');
    await game.page.setViewportSize(phoneTurned.viewport);
    await game.frames(2);
    dump = await game.dump();
    const [w, h] = screenOf(phoneTurned).slice(2);
    assertInside(dump, [...hud, 'Canvas/Tutorial/Stage_1'], [0, 0, w, h], 'turned');
    // The hint moved to the top left corner, the money panel beside the Menu button at the right.
    const turned = rectOf(dump, 'Canvas/Tutorial/Stage_1');
    assert.notDeepEqual(turned, upright);
    assert.ok(turned[0] < w * 0.1 && turned[1] + turned[3] > h * 0.9, `the hint at [${turned}] stands top left`);
    const money = rectOf(dump, 'Canvas/HUD/MoneyPanel');
    assert.ok(money[0] > w / 2, `the money panel at [${money}] stands at the right`);
    await shot(game, 'phone-turned-stage1');
    // And the map still takes a drag where it now shows the buildings.
    await game.dragBetween('Factory_Red_0', 'City_Port');
    await game.until((d) => storeValue(d, 'ConnectCount_Factory_Red_0') === 1, 'the route drawn after turning');
    assert.deepEqual(game.errors, []);
  } finally {
    await env.close();
  }
});

test("the UI keeps out of the browser's safe-area insets", { skip }, async () => {
  const env = await openBrowser();
  try {
    const game = await openGame(env, await env.browser.newContext(phoneUpright));
    // The page carries the browser's insets as the padding of #safe-area; a notch of 47 points and a
    // home bar of 34, as an upright phone of this size has them.
    await game.page.evaluate(() => { document.getElementById('safe-area').style.padding = '47px 0px 34px 0px'; });
    await game.frames(20);
    const [, , w, h] = screenOf(phoneUpright);
    const safe = [0, 34 * 2, w, h - (47 + 34) * 2];
    let dump = await game.dump();
    assert.deepEqual(rectOf(dump, 'Canvas/LoadingMenu'), [0, 0, w, h], 'the loading screen still covers it all');
    assertInside(dump, [...consentButtons, 'Canvas/LoadingMenu/Title'], safe, 'consent under a notch');
    const title = rectOf(dump, 'Canvas/LoadingMenu/Title');
    assert.ok(Math.abs(title[1] + title[3] - (h - 47 * 2 - 60 * w / 1080)) < 1, `the title at [${title}] hangs under the notch`);
    await game.tap('Canvas/LoadingMenu/ConsentDialog/Accept');
    dump = await game.until(tourOver, 'the map to take input', 60);
    assertInside(dump, [...hud, 'Canvas/Tutorial/Stage_1'], safe, 'stage 1 under a notch');
    await shot(game, 'phone-notch-stage1');
    assert.deepEqual(game.errors, []);
  } finally {
    await env.close();
  }
});
