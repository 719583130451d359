// One request to a local server with its answer read whole, for the tools and tests that look at what
// web/serve.mjs sends.
import { request } from 'node:http';

// Resolves to { status, headers, body } (body a Buffer), or to { error } when the connection fails,
// the answer is cut off or (with `timeoutMs`) the socket stays silent that long, so that a caller can
// go on asking a server that dropped or hung one request.
// `acceptEncoding` undefined sends no Accept-Encoding header at all.
export function httpGet(url, { acceptEncoding, method = 'GET', timeoutMs } = {}) {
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
    if (timeoutMs !== undefined)
      req.setTimeout(timeoutMs, () => req.destroy(new Error(`no answer within ${timeoutMs} ms`)));
    req.end();
  });
}
