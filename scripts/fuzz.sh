#!/usr/bin/env bash
# Fuzzes what the game reads from outside: the store file reader, the scene file loader and the headless
# runner's script reader. Builds them with clang and libFuzzer (address and undefined-behaviour checks)
# in build-fuzz/, then runs each for SECONDS (default 60). The corpus grows in build-fuzz/corpus/ from
# run to run; anything found is kept in build-fuzz/findings/ and makes the script fail.
#
#   scripts/fuzz.sh [SECONDS]        e.g. scripts/fuzz.sh 8 in the test run, scripts/fuzz.sh 3600 overnight
#   scripts/fuzz.sh --build-only     builds the fuzzers and runs nothing (the test run builds them early)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_only=false
if [[ "${1:-}" == "--build-only" ]]; then build_only=true; shift; fi
seconds=${1:-60}
jobs=${FREIGHT_JOBS:-$(nproc)}
build=build-fuzz
targets=(FuzzPreferencesFile FuzzSceneFile FuzzSimScript)

# The optimisation and debug levels are these alone (the build type adds only NDEBUG): -O1 as libFuzzer
# advises, and line tables, enough for file and line in a finding's stack.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1 -O1"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DFREIGHT_FUZZ=ON -DFREIGHT_DESKTOP=OFF -DFREIGHT_TESTS=OFF -DFREIGHT_BENCH=OFF >"/tmp/freight-fuzz-configure.log" 2>&1 ||
    { cat "/tmp/freight-fuzz-configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
if $build_only; then exit 0; fi

# Seeds: the map and fixture scenes, fixture scripts and store files.
seed() {
    local target=$1; shift
    mkdir -p "$build/corpus/$target"
    for file in "$@"; do
        [[ -f "$file" ]] && cp "$file" "$build/corpus/$target/seed-$(basename "$(dirname "$file")")-$(basename "$file")"
    done
    return 0
}
shopt -s nullglob
seed FuzzSceneFile content/*.json tests/fixtures/scenes/*.json tests/fixtures/fuzz/scene/*
seed FuzzSimScript tests/fixtures/fuzz/script/*
seed FuzzPreferencesFile tests/fixtures/fuzz/store/*

status=0
for target in "${targets[@]}"; do
    findings="$build/findings/$target"
    mkdir -p "$findings"
    log="$build/$target.log"
    set +e
    ASAN_OPTIONS=detect_leaks=1 "$build/src/app/robustness/$target" "$build/corpus/$target" \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1
    code=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    found=$(find "$findings" -type f | wc -l)
    echo "fuzz: $target: $runs executions in ${seconds} s, $found findings (exit $code)"
    if [[ $code -ne 0 || $found -ne 0 ]]; then
        status=1
        grep -m5 -E 'ERROR|SUMMARY|Test unit written' "$log" || tail -20 "$log"
    fi
done
exit $status
