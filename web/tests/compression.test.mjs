// The local server sends a file's precompressed copy when the request accepts its coding, the file as it is
// otherwise, and never a coding the request refused. Runs against a small site written here, so it
// needs no web build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { httpGet } from '../http-get.mjs';
import { startServer } from '../serve.mjs';

const page = Buffer.from('<!doctype html><title>Freight Isles</title>' + 'route '.repeat(400));
const program = Buffer.from('var carriers = [];'.repeat(300));
let root, server, port;

before(async () => {
  root = mkdtempSync(path.join(os.tmpdir(), 'freight-serve-'));
  writeFileSync(path.join(root, 'index.html'), page);
  writeFileSync(path.join(root, 'index.html.br'), zlib.brotliCompressSync(page));
  writeFileSync(path.join(root, 'index.html.gz'), zlib.gzipSync(page));
  // Only a gzip copy of the program: a request that accepts brotli alone gets it uncompressed.
  writeFileSync(path.join(root, 'game.js'), program);
  writeFileSync(path.join(root, 'game.js.gz'), zlib.gzipSync(program));
  ({ server, port } = await startServer({ root, host: '127.0.0.1', port: 0 }));
});

after(async () => {
  await new Promise((r) => server.close(r));
  rmSync(root, { recursive: true, force: true });
});

// One request that must be answered: a refused, cut off or hung request fails here, naming the file.
async function get(file, acceptEncoding, method = 'GET') {
  const res = await httpGet(`http://127.0.0.1:${port}${file}`, { acceptEncoding, method, timeoutMs: 10000 });
  assert.ok(!res.error, `${method} ${file}: ${res.error}`);
  return res;
}

function decode(res) {
  const coding = res.headers['content-encoding'];
  if (coding === 'br') return zlib.brotliDecompressSync(res.body);
  if (coding === 'gzip') return zlib.gunzipSync(res.body);
  assert.equal(coding, undefined, 'an unknown coding');
  return res.body;
}

const cases = [
  { name: 'no header', file: '/index.html', accept: undefined, coding: undefined },
  { name: 'brotli preferred over gzip', file: '/index.html', accept: 'gzip, deflate, br', coding: 'br' },
  { name: 'gzip only', file: '/index.html', accept: 'gzip', coding: 'gzip' },
  { name: 'brotli refused', file: '/index.html', accept: 'br;q=0, gzip', coding: 'gzip' },
  { name: 'everything refused', file: '/index.html', accept: 'gzip;q=0, br;q=0', coding: undefined },
  { name: 'any coding', file: '/index.html', accept: '*', coding: 'br' },
  { name: 'any but brotli', file: '/index.html', accept: '*, br;q=0', coding: 'gzip' },
  { name: 'identity only', file: '/index.html', accept: 'identity', coding: undefined },
  { name: 'names in capitals', file: '/index.html', accept: 'GZIP', coding: 'gzip' },
  { name: 'the directory page', file: '/', accept: 'br', coding: 'br' },
  { name: 'no brotli copy: the file as it is', file: '/game.js', accept: 'br', coding: undefined },
  { name: 'no brotli copy: gzip', file: '/game.js', accept: 'br, gzip', coding: 'gzip' },
];

for (const c of cases) {
  test(`serves ${c.file} for Accept-Encoding ${c.name}`, async () => {
    const res = await get(c.file, c.accept);
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-encoding'], c.coding);
    assert.equal(res.headers['vary'], 'Accept-Encoding');
    assert.equal(Number(res.headers['content-length']), res.body.length);
    const original = c.file.endsWith('game.js') ? program : page;
    assert.ok(decode(res).equals(original), 'the body decodes to the file');
    assert.match(res.headers['content-type'], c.file.endsWith('.js') ? /^text\/javascript/ : /^text\/html/);
    if (c.coding) assert.ok(res.body.length < original.length / 4, 'the compressed copy was sent');
  });
}

test('a HEAD request gives the length of what a GET would send', async () => {
  const head = await get('/index.html', 'br', 'HEAD');
  const body = await get('/index.html', 'br');
  assert.equal(head.headers['content-encoding'], 'br');
  assert.equal(head.headers['content-length'], body.headers['content-length']);
  assert.equal(head.body.length, 0);
});
