// On a computer the mouse is one pointer: a click accepts consent and a drag with the button held
// draws a route, on a window with one pixel per point and no touch screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, siteBuilt, findObject, storeValue } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
function shown(dump, p) { const o = findObject(dump, p); return Boolean(o && o.activeInHierarchy); }

test('a mouse click gives consent and a mouse drag draws a route', { skip }, async () => {
  const env = await openBrowser();
  try {
    const context = await env.browser.newContext({ viewport: { width: 720, height: 900 }, deviceScaleFactor: 1 });
    const game = await openGame(env, context);
    const mouse = game.page.mouse;
    const accept = await game.pointOf('Canvas/LoadingMenu/ConsentDialog/Accept');
    await mouse.click(accept.x, accept.y);
    await game.until((d) => storeValue(d, 'ConsentAccept') === 1 && !shown(d, 'Canvas/LoadingMenu'), 'consent by mouse');
    const from = await game.pointOf('Factory_Red_0');
    const to = await game.pointOf('City_Port');
    await mouse.move(from.x, from.y);
    await mouse.down();
    await game.frames(2);
    for (let i = 1; i <= 15; ++i) {
      await mouse.move(from.x + ((to.x - from.x) * i) / 15, from.y + ((to.y - from.y) * i) / 15);
      await game.frames(1);
    }
    await mouse.up();
    const dump = await game.until((d) => storeValue(d, 'ConnectCount_Factory_Red_0') === 1, 'the route drawn by mouse');
    assert.equal(storeValue(dump, 'ConnectCount_Factory_Red_0_0'), 'City_Port');
    assert.deepEqual(game.errors, []);
  } finally {
    await env.close();
  }
});
