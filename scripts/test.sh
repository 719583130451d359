#!/usr/bin/env bash
# Builds everything and runs every test. Exits non-zero on the first failure, and prints at the end
# how long each stage took, so a slow stage is seen at once.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# FREIGHT_JOBS limits parallel compile and test jobs (for small or busy machines).
jobs=${FREIGHT_JOBS:-$(nproc)}
logs=$(mktemp -d "${TMPDIR:-/tmp}/freight-test.XXXXXX")

stage_names=()
stage_seconds=()
print_stage_times() {
    local status=$?
    # A failed stage leaves no build running behind it.
    local pids
    pids=$(jobs -p)
    if [[ -n "$pids" ]]; then kill $pids 2>/dev/null || true; fi
    echo "== stage times"
    local i
    for i in "${!stage_names[@]}"; do
        printf '  %-48s %4d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
    done
    printf '  %-48s %4d s\n' "whole test command" "$SECONDS"
    return $status
}
trap print_stage_times EXIT

# Runs one stage and notes its time.
stage() {
    local name=$1
    shift
    echo "== $name"
    local started=$SECONDS
    "$@"
    stage_names+=("$name")
    stage_seconds+=($((SECONDS - started)))
}

# A build that runs beside other stages: its output goes to a log, shown if it fails, and the time it
# took itself to LOG.seconds.
background_build() {
    local log=$1
    shift
    local started=$SECONDS
    "$@" >"$log" 2>&1 || { echo "!! $* failed:"; tail -n 60 "$log"; return 1; }
    echo $((SECONDS - started)) >"$log.seconds"
}
wait_for() {
    local name=$1 pid=$2 log=$3
    echo "== $name (built beside the native tests)"
    wait "$pid"
    stage_names+=("$name (beside the native tests)")
    stage_seconds+=("$(cat "$log.seconds")")
}

stage "install" bash scripts/install-deps.sh

stage "native build (build/)" bash -c "cmake --preset default && cmake --build --preset default -j $jobs"

have_web=false
if [[ -f scripts/web-test.sh ]] && command -v emcc >/dev/null 2>&1; then have_web=true; fi
have_fuzz=false
if [[ -f scripts/fuzz.sh ]]; then have_fuzz=true; fi

# With cores to spare the web and fuzz builds of the core run while the native tests do; on a small
# machine one thing at a time is quicker.
parallel=false
if [[ $jobs -ge 6 ]]; then parallel=true; fi
side_jobs=$(( jobs / 3 > 1 ? jobs / 3 : 1 ))
web_pid="" fuzz_pid=""
if $parallel && $have_web; then
    FREIGHT_JOBS=$side_jobs background_build "$logs/web-build.log" bash scripts/web-build.sh &
    web_pid=$!
fi
if $parallel && $have_fuzz; then
    FREIGHT_JOBS=$side_jobs background_build "$logs/fuzz-build.log" bash scripts/fuzz.sh --build-only &
    fuzz_pid=$!
fi

stage "native tests" ctest --preset default -j "$jobs"

# == web build and browser tests ==================================================================
# Only where Emscripten is installed: the web build, the native and WebAssembly runners compared, and
# the browser tests in headless Chromium (scripts/web-test.sh).
if $have_web; then
    if [[ -n "$web_pid" ]]; then
        wait_for "web build" "$web_pid" "$logs/web-build.log"
    else
        stage "web build" bash scripts/web-build.sh
    fi
    # web-test.sh builds again: with nothing changed that is only a check.
    stage "browser tests" env FREIGHT_NATIVE_SIM="$PWD/build/freight-sim" bash scripts/web-test.sh
else
    echo "== web build and browser tests: skipped (no emcc; scripts/install-deps.sh installs emscripten)"
fi
# =================================================================================================

# Fuzzers of the store, scene and script readers: a short run that must find nothing.
if $have_fuzz; then
    if [[ -n "$fuzz_pid" ]]; then
        wait_for "fuzz build" "$fuzz_pid" "$logs/fuzz-build.log"
    else
        stage "fuzz build" bash scripts/fuzz.sh --build-only
    fi
    stage "fuzzing" bash scripts/fuzz.sh "${FREIGHT_FUZZ_SECONDS:-8}"
fi

echo "== all tests passed"
