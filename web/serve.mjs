// Serves the built web game (build-web-em/site) over HTTP.
//   node web/serve.mjs                 http://127.0.0.1:8080/ on this machine only
//   node web/serve.mjs --lan           on every network of this machine, for a phone on the same Wi-Fi
//   node web/serve.mjs --port 0        any free port (the address is printed)
//   node web/serve.mjs --root DIR      another built site
// The browser tests start the same server in their own process (startServer).
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const defaultRoot = path.resolve(here, '..', 'build-web-em', 'site');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

// The precompressed copies web-build.sh writes beside each file, in the order they are preferred.
const encodings = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

// The content codings a request's Accept-Encoding allows: names with a quality above zero ("*" stands
// for any coding not named). No header means only the file as it is.
export function acceptedEncodings(header) {
  const allowed = new Set();
  const refused = new Set();
  let any = false;
  for (const part of String(header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    if (!token) continue;
    let q = 1;
    for (const p of params) {
      const [k, v] = p.trim().split('=');
      if (k === 'q') q = Number(v);
    }
    const ok = Number.isFinite(q) && q > 0;
    if (token === '*') any = ok;
    else if (ok) allowed.add(token);
    else refused.add(token);
  }
  return encodings.filter((e) => allowed.has(e.name) || (any && !refused.has(e.name))).map((e) => e.name);
}

// The file to send for a request: a precompressed copy when the request accepts its coding and the
// copy exists, else the file itself.
async function chooseVariant(file, acceptEncodingHeader) {
  for (const name of acceptedEncodings(acceptEncodingHeader)) {
    const { suffix } = encodings.find((e) => e.name === name);
    try {
      const info = await fs.stat(file + suffix);
      if (info.isFile()) return { path: file + suffix, size: info.size, encoding: name };
    } catch { /* no such copy: try the next coding */ }
  }
  return null;
}

// A request path inside the root, or null for anything that leaves it.
function resolveInside(root, urlPath) {
  let decoded;
  try { decoded = decodeURIComponent(urlPath.split('?')[0]); } catch { return null; }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(root, '.' + (decoded.endsWith('/') ? decoded + 'index.html' : decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

export function startServer({ root = defaultRoot, host = '127.0.0.1', port = 8080 } = {}) {
  const base = path.resolve(root);
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { Allow: 'GET, HEAD' }).end(); return; }
    const file = resolveInside(base, req.url || '/');
    if (!file) { res.writeHead(400).end('bad path'); return; }
    let info;
    try { info = await fs.stat(file); } catch { info = null; }
    if (!info || !info.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
    const variant = await chooseVariant(file, req.headers['accept-encoding']);
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': variant ? variant.size : info.size,
      // A rebuilt game is picked up on the next load.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      // Caches keep the compressed and the plain answer apart.
      Vary: 'Accept-Encoding',
    };
    if (variant) headers['Content-Encoding'] = variant.encoding;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    // A file that stat() saw but that cannot be read (no permission, gone, an I/O error) ends this one
    // response, not the server: the headers are out already, so the connection is cut.
    const sent = variant ? variant.path : file;
    createReadStream(sent)
      .on('error', (e) => {
        console.error('serve: cannot read ' + sent + ': ' + e.message);
        res.destroy();
      })
      .pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolve({ server, port: address.port, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${address.port}/` });
    });
  });
}

function lanAddresses() {
  const out = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  return out;
}

async function main(argv) {
  let host = '127.0.0.1', port = 8080, root = defaultRoot;
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--lan') host = '0.0.0.0';
    else if (a === '--host') host = argv[++i];
    else if (a === '--port') port = Number(argv[++i]);
    else if (a === '--root') root = path.resolve(argv[++i]);
    else if (a === '--help' || a === '-h') {
      console.log('usage: node web/serve.mjs [--lan | --host ADDRESS] [--port N] [--root DIR]');
      return;
    } else throw new Error('unknown option ' + a + ' (see --help)');
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error('--port needs a number from 0 to 65535');
  try { await fs.access(path.join(root, 'index.html')); } catch {
    throw new Error(root + ' has no index.html: build the game first (bash scripts/web-build.sh)');
  }
  const { port: bound, url } = await startServer({ root, host, port });
  console.log('Freight Isles: ' + url);
  if (host === '0.0.0.0') {
    for (const a of lanAddresses()) console.log(`  on the local network: http://${a}:${bound}/`);
    console.log('  (anyone on these networks can load the game while this runs)');
  }
  console.log('Ctrl+C stops it.');
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((e) => { console.error('serve: ' + e.message); process.exit(1); });
}
