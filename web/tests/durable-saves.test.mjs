// The WebAssembly runner under node saves its store as natively: the new bytes go to a temporary
// file that is flushed to the disk before it is renamed over the store, and the folder is flushed
// after the rename, so a power cut leaves the last save or the one before, never an empty store.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { repoRoot } from './harness.mjs';

const wasmSim = process.env.FREIGHT_WASM_SIM || path.join(repoRoot, 'build-web-em', 'freight-sim.js');
const skip = !existsSync(wasmSim) ? 'no WebAssembly freight-sim (bash scripts/web-build.sh)' : false;
const recorder = path.join(repoRoot, 'web', 'tests', 'fixtures', 'record-file-calls.cjs');

test('every save is flushed before it replaces the store, and the folder after', { skip }, () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'freight-durable-'));
  try {
    const store = path.join(dir, 'game.prefs');
    const callsFile = path.join(dir, 'calls.json');
    // Forty seconds: the autosaves of the first half minute and the save at the end.
    const run = spawnSync(process.execPath, ['-r', recorder, wasmSim, '--seconds', '40', '--store', store],
      { cwd: dir, encoding: 'utf8', timeout: 120000, env: { ...process.env, FREIGHT_FILE_CALLS: callsFile } });
    assert.equal(run.status, 0, run.stderr);
    const calls = JSON.parse(readFileSync(callsFile, 'utf8'));
    const saves = calls.map((c, i) => [c, i]).filter(([c]) => c.call === 'rename' && c.to === store);
    assert.ok(saves.length >= 2, `the run saved at least twice (${saves.length} saves)`);
    for (const [save, at] of saves) {
      const opened = calls.findLastIndex((c, i) => i < at && c.call === 'open' && c.path === save.from);
      assert.ok(opened >= 0, `the temporary file ${save.from} was opened`);
      assert.ok(calls.slice(opened, at).some((c) => c.call === 'fsync' && c.path === save.from),
        `the temporary file is flushed before it is renamed over the store (save ${at})`);
      const next = calls.findIndex((c, i) => i > at && c.call === 'rename');
      const after = calls.slice(at + 1, next < 0 ? calls.length : next);
      assert.ok(after.some((c) => c.call === 'fsync' && path.resolve(c.path || '') === dir),
        `the store's folder is flushed after the rename (save ${at})`);
    }
    assert.ok(readFileSync(store).length > 0, 'the store holds the last save');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
