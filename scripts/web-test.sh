#!/usr/bin/env bash
# Builds the web game (scripts/web-build.sh) and runs its tests: the native and WebAssembly runners
# giving the same state, and the browser tests in headless Chromium with a touch screen. Prints the
# sizes of the files a browser downloads, raw and compressed.
#   FREIGHT_NATIVE_SIM=path   the native freight-sim to compare with (default build/freight-sim)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/web-build.sh

site=build-web-em/site
echo "== web download sizes (bytes: raw, gzip -9$(command -v brotli >/dev/null && echo ', brotli'))"
total_raw=0 total_gz=0 total_br=0
for f in index.html loader.js freight-isles-web.js freight-isles-web.wasm freight-isles-web.data; do
    raw=$(stat -c %s "$site/$f")
    gz=$(gzip -9 -c "$site/$f" | wc -c)
    br=""
    if command -v brotli >/dev/null; then br=$(brotli -c -q 11 "$site/$f" | wc -c); total_br=$((total_br + br)); fi
    total_raw=$((total_raw + raw)); total_gz=$((total_gz + gz))
    printf '  %-26s %9d %9d %s\n' "$f" "$raw" "$gz" "$br"
done
printf '  %-26s %9d %9d %s\n' "all" "$total_raw" "$total_gz" "$( [[ $total_br -gt 0 ]] && echo $total_br)"

cd web
# playwright-core drives Debian's Chromium; it downloads no browser of its own.
if [[ ! -d node_modules/playwright-core ]]; then
    if [[ -f package-lock.json ]]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi
fi
echo "== web tests"
node --test --test-concurrency=1 tests/
