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
# Add here the steps that build the web version (Emscripten) and run its browser tests, each guarded
# so that it runs only once its files exist, for example:
#   if [[ -f src/app/web/CMakeLists.txt ]]; then bash scripts/web-test.sh; fi
# =================================================================================================

# Fuzzers of the store, scene and script readers: a short run that must find nothing.
if [[ -f scripts/fuzz.sh ]]; then echo "== fuzz"; bash scripts/fuzz.sh "${FREIGHT_FUZZ_SECONDS:-8}"; fi

echo "== all tests passed"
