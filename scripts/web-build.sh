#!/usr/bin/env bash
# Builds the browser game with Emscripten into build-web-em/site/ (index.html, the program, its
# packed data), and the headless runner as WebAssembly for node (build-web-em/freight-sim.js).
#   bash scripts/web-build.sh            then   node web/serve.mjs   (or --lan for a phone)
#   FREIGHT_WEB_BUILD=DIR, FREIGHT_WEB_CXX_FLAGS, FREIGHT_WEB_LINK_FLAGS   another build folder, more flags
#   FREIGHT_WEB_EXCEPTIONS=OFF   without exception catching (a malformed file then stops the program)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build=${FREIGHT_WEB_BUILD:-$root/build-web-em}

if ! command -v emcc >/dev/null 2>&1; then
    echo "web-build: emcc not found (Debian package emscripten; scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# Emscripten's JavaScript optimiser needs Debian's acorn.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Header-only libraries are taken from the system as copies, so no system include folder mixes
# with Emscripten's own C library headers.
deps=$build/deps
mkdir -p "$deps/include" "$deps/nlohmann_json"
rm -rf "$deps/include/nlohmann" "$deps/include/stb"
# Copied with their times kept, so a copy made again is no change to the build (nothing recompiles).
cp -rp /usr/include/nlohmann "$deps/include/nlohmann"
cp -rp /usr/include/stb "$deps/include/stb"
cat > "$deps/nlohmann_json/nlohmann_jsonConfig.cmake" <<CMAKE
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$deps/include")
set(nlohmann_json_VERSION 3.11.2)
CMAKE
echo 'set(PACKAGE_VERSION 3.11.2)
set(PACKAGE_VERSION_COMPATIBLE TRUE)' > "$deps/nlohmann_json/nlohmann_jsonConfigVersion.cmake"

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
emcmake cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="${FREIGHT_WEB_BUILD_TYPE:-Release}" \
    -DFREIGHT_DESKTOP=OFF -DFREIGHT_TESTS=OFF -DFREIGHT_BENCH=OFF \
    -DFREIGHT_WEB_EXCEPTIONS="${FREIGHT_WEB_EXCEPTIONS:-ON}" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -Dnlohmann_json_DIR="$deps/nlohmann_json" \
    -DFREIGHT_STB_INCLUDE_DIR="$deps/include" \
    -DCMAKE_EXE_LINKER_FLAGS="${FREIGHT_WEB_LINK_FLAGS:-}" -DCMAKE_CXX_FLAGS="-Wno-deprecated-experimental-coroutine -include $root/src/app/web/StdCompat.h ${FREIGHT_WEB_CXX_FLAGS:-}" >/dev/null
cmake --build "$build" -j "${FREIGHT_JOBS:-$(nproc)}" --target freight-isles-web freight-sim

site=$build/site
cp -p web/index.html web/loader.js "$site/"
# Each file also precompressed, brotli and gzip at their highest levels, once here rather than on every
# request: web/serve.mjs sends whichever the browser accepts. A copy carries its source's modification
# time, so a build that left a file as it was does not compress it again (brotli 11 takes seconds).
node - "$site" <<'JS'
const fs = require('fs'), path = require('path'), zlib = require('zlib');
const site = process.argv[2];
const compressors = {
  '.br': (bytes) => zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
  '.gz': (bytes) => zlib.gzipSync(bytes, { level: 9 }),
};
let compressed = 0, kept = 0;
for (const f of fs.readdirSync(site)) {
  if (!/\.(html|js|wasm|data)$/.test(f)) continue;
  const source = path.join(site, f);
  const { mtime, mtimeMs } = fs.statSync(source);
  let bytes = null;
  for (const [suffix, compress] of Object.entries(compressors)) {
    const copy = source + suffix;
    let copyMs = NaN;
    try { copyMs = fs.statSync(copy).mtimeMs; } catch { /* not made yet */ }
    // Within a millisecond: setting a time keeps less precision than the file system has.
    if (Math.abs(copyMs - mtimeMs) < 1) { ++kept; continue; }
    bytes = bytes || fs.readFileSync(source);
    fs.writeFileSync(copy, compress(bytes));
    fs.utimesSync(copy, mtime, mtime);
    ++compressed;
  }
}
console.log(`web-build: ${compressed} compressed copies made, ${kept} still current`);
JS
echo "web-build: the game is in $site ($(du -sh "$site" | cut -f1)); serve it with: node web/serve.mjs"
