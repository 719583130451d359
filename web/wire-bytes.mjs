// Prints the bytes a browser downloads for the page through web/serve.mjs: once accepting brotli and
// gzip, as browsers do, and once accepting no compression.
//   node web/wire-bytes.mjs [--root DIR]
import { request } from 'node:http';
import path from 'node:path';
import { startServer, defaultRoot } from './serve.mjs';

const files = ['/', '/loader.js', '/freight-isles-web.js', '/freight-isles-web.wasm', '/freight-isles-web.data'];

function fetchBytes(port, file, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {};
    const req = request({ host: '127.0.0.1', port, path: file, headers }, (res) => {
      let n = 0;
      res.on('data', (c) => { n += c.length; });
      res.on('end', () => resolve({ status: res.statusCode, bytes: n, coding: res.headers['content-encoding'] || '-' }));
    });
    req.on('error', reject);
    req.end();
  });
}

const argv = process.argv.slice(2);
const root = argv[0] === '--root' ? path.resolve(argv[1]) : defaultRoot;
const { server, port } = await startServer({ root, host: '127.0.0.1', port: 0 });
try {
  const total = { compressed: 0, plain: 0 };
  console.log('  ' + 'file'.padEnd(26) + 'compressed'.padStart(12) + '  coding' + 'plain'.padStart(12));
  for (const f of files) {
    const c = await fetchBytes(port, f, 'gzip, deflate, br');
    const p = await fetchBytes(port, f, '');
    if (c.status !== 200 || p.status !== 200) throw new Error(`${f}: status ${c.status}/${p.status} (build the game first)`);
    total.compressed += c.bytes;
    total.plain += p.bytes;
    console.log('  ' + f.padEnd(26) + String(c.bytes).padStart(12) + '  ' + c.coding.padEnd(6) + String(p.bytes).padStart(12));
  }
  console.log('  ' + 'on the wire'.padEnd(26) + String(total.compressed).padStart(12) + '        ' + String(total.plain).padStart(12));
} finally {
  server.close();
}
