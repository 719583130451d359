#!/usr/bin/env bash
# Builds the web game (scripts/web-build.sh) and runs its tests: the native and WebAssembly runners
# giving the same state, and the browser tests in headless Chromium with a touch screen. Prints the
# sizes of the files a browser downloads, raw and compressed.
#   FREIGHT_NATIVE_SIM=path   the native freight-sim to compare with (default build/freight-sim)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/web-build.sh

site=build-web-em/site
echo "== web download sizes in bytes (raw, gzip -9, brotli quality 11)"
# The sizes of the copies web-build.sh compressed, rather than compressing everything once more.
node - "$site" <<'JS'
const fs = require('fs'), path = require('path');
const site = process.argv[2];
const files = ['index.html', 'loader.js', 'freight-isles-web.js', 'freight-isles-web.wasm', 'freight-isles-web.data'];
const sum = [0, 0, 0];
for (const f of files) {
  const file = path.join(site, f);
  const sizes = [file, file + '.gz', file + '.br'].map((p) => fs.statSync(p).size);
  sizes.forEach((n, i) => { sum[i] += n; });
  console.log('  ' + f.padEnd(26) + sizes.map((n) => String(n).padStart(10)).join(''));
}
console.log('  ' + 'all'.padEnd(26) + sum.map((n) => String(n).padStart(10)).join(''));
JS
echo "== bytes on the wire through web/serve.mjs (compression accepted, and not)"
node web/wire-bytes.mjs --root "$site"

cd web
# playwright-core drives Debian's Chromium; it downloads no browser of its own.
if [[ ! -d node_modules/playwright-core ]]; then
    if [[ -f package-lock.json ]]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi
fi
echo "== web tests"
node --test --test-concurrency=1 tests/
