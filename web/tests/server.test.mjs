// The local server keeps serving when one file of the site cannot be read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, symlinkSync, chmodSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { httpGet } from '../http-get.mjs';
import { startServer } from '../serve.mjs';

test('a file that cannot be read ends its own request, and the server goes on serving', async () => {
  const root = mkdtempSync(path.join(tmpdir(), 'freight-serve-'));
  writeFileSync(path.join(root, 'index.html'), '<p>the game</p>');
  // Reading /proc/self/mem from its start fails with an I/O error even for root; a file without read
  // permission does the same for everyone else.
  symlinkSync('/proc/self/mem', path.join(root, 'broken.data'));
  writeFileSync(path.join(root, 'locked.data'), 'secret');
  chmodSync(path.join(root, 'locked.data'), 0o000);
  const { server, url } = await startServer({ root, host: '127.0.0.1', port: 0 });
  try {
    // root reads the locked file all the same, so only the I/O error is tried there
    const names = process.getuid && process.getuid() === 0 ? ['broken.data'] : ['broken.data', 'locked.data'];
    for (const name of names) {
      const bad = await httpGet(url + name);
      assert.ok(bad.error || bad.status !== 200 || !bad.body.toString('latin1').startsWith('secret'), name + ' must not be served whole');
      const good = await httpGet(url, { timeoutMs: 10000 });
      assert.ok(!good.error, 'the server still answers after ' + name + ': ' + good.error);
      assert.equal(good.status, 200, 'the server still answers after ' + name);
      assert.equal(good.body.toString('latin1'), '<p>the game</p>');
    }
  } finally {
    await new Promise((r) => server.close(r));
    rmSync(root, { recursive: true, force: true });
  }
});
