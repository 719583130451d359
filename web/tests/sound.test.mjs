// Sound in the browser: a sale is heard through Web Audio once a touch has unlocked the page's audio,
// and switching "Sound" off in the settings panel silences the sales that follow. Web Audio's own
// AudioBufferSourceNode.start is counted, so a sound that only the game's bookkeeping saw does not pass.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, phone, siteBuilt, findObject, storeValue } from './harness.mjs';

const skip = siteBuilt() ? false : 'the web game is not built (bash scripts/web-build.sh)';
let env, context, game;

function shown(dump, path) { const o = findObject(dump, path); return Boolean(o && o.activeInHierarchy); }
function tourOver(d) {
  const cam = findObject(d, 'Main Camera');
  return !shown(d, 'Canvas/LoadingMenu') && !shown(d, 'Canvas/UI_Blocker') && cam && cam.components.Animator.enabled === false;
}
function unitsSold(d) { return findObject(d, 'City_Port').components.CityController.ObuchInt; }

// Counts every sound the page starts through Web Audio, before the game's own script runs.
function countWebAudioStarts() {
  window.webAudioStarts = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.webAudioStarts += 1;
    return start.apply(this, args);
  };
}
const heard = () => game.page.evaluate(() => ({ starts: window.webAudioStarts, cues: window.freight.soundsPlayed() }));

before(async () => {
  if (skip) return;
  env = await openBrowser();
  context = await env.browser.newContext(phone);
  await context.addInitScript(countWebAudioStarts);
  game = await openGame(env, context);
});
after(async () => { if (env) await env.close(); });

test('a sale plays a sound through Web Audio, unlocked by the first touch', { skip }, async () => {
  assert.deepEqual(await heard(), { starts: 0, cues: [] }, 'nothing sounds before the player touches the page');
  await game.tap('Canvas/LoadingMenu/ConsentDialog/Accept');
  await game.until(tourOver, 'the map to take input', 60000);
  assert.equal(await game.page.evaluate(() => Module.freightAudio.context.state), 'running', 'the touch unlocked the audio');
  await game.dragBetween('Factory_Red_0', 'City_Port');
  await game.until((d) => storeValue(d, 'ConnectCount_Factory_Red_0') === 1, 'the route to be made');
  await game.until((d) => unitsSold(d) >= 1, 'the first sale at the port', 90000);
  await game.frames(2);
  const after = await heard();
  assert.ok(after.cues.includes('NewRoute'), 'the new route was heard: ' + after.cues);
  assert.ok(after.cues.includes('Sale'), 'the sale was heard: ' + after.cues);
  assert.equal(after.starts, after.cues.length, 'every cue heard was started on the audio context');
  assert.deepEqual(game.errors, []);
});

test('"Sound" off in the settings silences the next sales', { skip }, async () => {
  await game.tap('Canvas/HUD/SettingsButton');
  await game.tap('Canvas/SettingsMenu/Sound_Off_Button');
  await game.tap('Canvas/SettingsMenu/Close');
  const dump = await game.until((d) => storeValue(d, 'Sound') === 0, 'the setting to be stored');
  const before = await heard();
  const sold = unitsSold(dump);
  await game.until((d) => unitsSold(d) >= sold + 2, 'two more sales at the port', 90000);
  await game.frames(2);
  assert.deepEqual(await heard(), before, 'nothing more was started on the audio context');
  assert.deepEqual(game.errors, []);
});
