// The headless runner built natively and the same runner built as WebAssembly (the web build's
// compiler, C++ library and number conversions) play one script to the same state: the dumps and
// the store files they write are byte for byte the same.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { repoRoot, nativeSim } from './harness.mjs';
const wasmSim = process.env.FREIGHT_WASM_SIM || path.join(repoRoot, 'build-web-em', 'freight-sim.js');
const skip = !nativeSim ? 'no native freight-sim (build/freight-sim)' : !existsSync(wasmSim) ? 'no WebAssembly freight-sim (bash scripts/web-build.sh)' : false;
const tutorial = path.join(repoRoot, 'web', 'tests', 'fixtures', 'tutorial.json');  // the tutorial, start to end

function run(program, args) {
  const [cmd, pre] = program.endsWith('.js') ? [process.execPath, [program]] : [program, []];
  return execFileSync(cmd, [...pre, ...args], { cwd: repoRoot, stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 30 });
}

// Each case runs on each build with a fresh store file, kept between the runs of the case; both
// sides use the same store path, since the log in the dump names it.
const cases = [
  { name: 'the tutorial played through on the default map, then a restart from its save',
    runs: [['--script', tutorial, '--seconds', '140'], ['--seconds', '20']],
    played: (first) => first.store.Obuch && first.store.Obuch.value === 1 },
  { name: 'drags, a pause, a pinch, a pan and a quit on a phone-sized screen at 30 frames a second',
    runs: [['--script', path.join(repoRoot, 'web', 'tests', 'fixtures', 'gestures.json'), '--seconds', '40', '--fps', '30',
      '--screen', '780x1688']] },
];

function playCase(program, runs, dir) {
  const store = path.join(dir, 'game.prefs');
  rmSync(store, { force: true });
  return runs.map((args) => {
    const dump = path.join(dir, 'dump.json');
    run(program, [...args, '--store', store, '--dump', dump]);
    return { dump: readFileSync(dump, 'utf8'), store: existsSync(store) ? readFileSync(store) : Buffer.alloc(0) };
  });
}

for (const c of cases) {
  test(c.name, { skip }, () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'freight-same-state-'));
    try {
      const native = playCase(nativeSim, c.runs, dir);
      const wasm = playCase(wasmSim, c.runs, dir);
      if (c.played) assert.ok(c.played(JSON.parse(native[0].dump)), 'the script played what it is meant to');
      native.forEach((n, i) => {
        const parsed = JSON.parse(n.dump);
        assert.ok(parsed.frame > 0 && parsed.objects.length > 0, 'the run played frames');
        assert.ok(n.store.length > 0, 'the run saved its store');
        assert.equal(wasm[i].dump, n.dump, `run ${i + 1}: the dumps differ`);
        assert.ok(wasm[i].store.equals(n.store), `run ${i + 1}: the store files differ`);
      });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
