#!/usr/bin/env bash
# Builds everything and runs every test. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

# FREIGHT_JOBS limits parallel compile and test jobs (for small or busy machines).
jobs=${FREIGHT_JOBS:-$(nproc)}

echo "== native build (build/)"
cmake --preset default
cmake --build --preset default -j "$jobs"

echo "== native tests"
ctest --preset default -j "$jobs"

# == web build and browser tests ==================================================================
# Only where Emscripten is installed: the web build, the native and WebAssembly runners compared, and
# the browser tests in headless Chromium (scripts/web-test.sh).
if [[ -f scripts/web-test.sh ]] && command -v emcc >/dev/null 2>&1; then
    echo "== web build and browser tests"
    FREIGHT_NATIVE_SIM="$PWD/build/freight-sim" bash scripts/web-test.sh
else
    echo "== web build and browser tests: skipped (no emcc; scripts/install-deps.sh installs emscripten)"
fi
# =================================================================================================

# Fuzzers of the store, scene and script readers: a short run that must find nothing.
if [[ -f scripts/fuzz.sh ]]; then echo "== fuzz"; bash scripts/fuzz.sh "${FREIGHT_FUZZ_SECONDS:-8}"; fi

echo "== all tests passed"
