// A malformed scene, settings or script file is refused with the message that says where and what
// (file, line, object, field) by the headless runner built as WebAssembly, exactly as natively: the
// web build's exceptions reach the loader's handlers instead of stopping the program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { repoRoot, nativeSim } from './harness.mjs';

const wasmSim = process.env.FREIGHT_WASM_SIM || path.join(repoRoot, 'build-web-em', 'freight-sim.js');
const skip = !existsSync(wasmSim) ? 'no WebAssembly freight-sim (bash scripts/web-build.sh)' : false;

const cases = [
  { name: 'a scene that is not JSON', option: '--scene', text: '{"objects": [\n  {"name": "A",}\n]}\n',
    message: 'bad.json:2:16: malformed JSON: syntax error while parsing object key - unexpected \'}\'; expected string literal' },
  { name: 'a scene with a number too large', option: '--scene',
    text: '{"objects": [\n  {"name": "A", "transform": {"position": [1e999, 0, 0]}}\n]}\n',
    message: 'bad.json:2:44: malformed JSON: the number 1e999 is too large' },
  { name: 'a scene field of the wrong kind', option: '--scene',
    text: '{"objects": [\n  {"name": "Cam",\n   "components": {"Camera": {"orthographicSize": "wide"}}}\n]}\n',
    message: 'bad.json:3: object "Cam", Camera.orthographicSize: expected a number, found "wide"' },
  { name: 'settings that are not JSON', option: '--settings',
    text: '{\n  "privacyUrl": "https://www.example.com/p",\n  "fixedStepSeconds": 0.02,\n}\n',
    message: 'bad.json:4:1: malformed JSON: syntax error while parsing object key - unexpected \'}\'; expected string literal' },
  { name: 'a script that is not JSON', option: '--script', text: '{"steps": [ {"at": 1, "tap": }]}',
    message: 'bad.json:1:30: malformed JSON: syntax error while parsing value - unexpected \'}\'; expected \'[\', \'{\', or a literal' },
];

function play(program, args, cwd) {
  const [cmd, pre] = program.endsWith('.js') ? [process.execPath, [program]] : [program, []];
  return spawnSync(cmd, [...pre, ...args], { cwd, encoding: 'utf8', timeout: 120000 });
}

for (const c of cases) {
  test(`refused with its message: ${c.name}`, { skip }, () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'freight-refusal-'));
    try {
      writeFileSync(path.join(dir, 'bad.json'), c.text);
      const args = [c.option, 'bad.json', '--seconds', '1', '--store', 'game.prefs'];
      const wasm = play(wasmSim, args, dir);
      assert.equal(wasm.status, 1, 'the runner stops with a failure');
      assert.equal(wasm.stderr.trim(), 'freight-sim: ' + c.message);
      if (nativeSim) assert.equal(wasm.stderr, play(nativeSim, args, dir).stderr, 'the same words as the native runner');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
