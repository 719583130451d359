// One request to a local server with its answer read whole, for the tools and tests that look at what
// web/serve.mjs sends.
import { request } from 'node:http';

// Resolves to { status, headers, body } (body a Buffer), or to { error } when the connection fails or
// the answer is cut off, so that a caller can go on asking a server that dropped one request.
// `acceptEncoding` undefined sends no Accept-Encoding header at all.
export function httpGet(url, { acceptEncoding, method = 'GET' } = {}) {
  return new Promise((resolve) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    const req = request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('error', (e) => resolve({ error: e.code || String(e) }));
      res.on('aborted', () => resolve({ error: 'aborted' }));
    });
    req.on('error', (e) => resolve({ error: e.code || String(e) }));
    req.end();
  });
}
