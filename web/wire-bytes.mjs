// Prints the bytes a browser downloads for the page through web/serve.mjs: once accepting brotli and
// gzip, as browsers do, and once accepting no compression.
//   node web/wire-bytes.mjs [--root DIR]
import path from 'node:path';
import { httpGet } from './http-get.mjs';
import { startServer, defaultRoot } from './serve.mjs';

const files = ['/', '/loader.js', '/freight-isles-web.js', '/freight-isles-web.wasm', '/freight-isles-web.data'];

const argv = process.argv.slice(2);
const root = argv[0] === '--root' ? path.resolve(argv[1]) : defaultRoot;
const { server, url } = await startServer({ root, host: '127.0.0.1', port: 0 });
try {
  const total = { compressed: 0, plain: 0 };
  console.log('  ' + 'file'.padEnd(26) + 'compressed'.padStart(12) + '  coding' + 'plain'.padStart(12));
  for (const f of files) {
    const c = await httpGet(new URL(f, url), { acceptEncoding: 'gzip, deflate, br' });
    const p = await httpGet(new URL(f, url));
    if (c.status !== 200 || p.status !== 200)
      throw new Error(`${f}: ${c.error || 'status ' + c.status}/${p.error || 'status ' + p.status} (build the game first)`);
    total.compressed += c.body.length;
    total.plain += p.body.length;
    const coding = c.headers['content-encoding'] || '-';
    console.log('  ' + f.padEnd(26) + String(c.body.length).padStart(12) + '  ' + coding.padEnd(6) + String(p.body.length).padStart(12));
  }
  console.log('  ' + 'on the wire'.padEnd(26) + String(total.compressed).padStart(12) + '        ' + String(total.plain).padStart(12));
} finally {
  server.close();
}
