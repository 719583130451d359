#!/usr/bin/env bash
# Plays the greedy bot's game hour with the native headless runner and with the same runner built as
# WebAssembly under node, and prints both wall times, the WebAssembly start-up alone, peak memory and
# the ratio. Both runs must print the same milestones. No dump is written: the figure is the play.
#   bash scripts/wasm-ratio.sh [SECONDS]     (build first: cmake --build --preset default; bash scripts/web-build.sh)
#   FREIGHT_NATIVE_SIM, FREIGHT_WASM_SIM     other builds to compare
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export LC_NUMERIC=C  # the shell clock and awk read a decimal point
seconds=${1:-3600}
native=${FREIGHT_NATIVE_SIM:-build/freight-sim}
wasm=${FREIGHT_WASM_SIM:-build-web-em/freight-sim.js}
for f in "$native" "$wasm"; do
    [[ -f "$f" ]] || { echo "wasm-ratio: $f is not built" >&2; exit 1; }
done
# The stores are saved in memory where the machine has a memory file system: both runners flush every
# save (fsync), which then costs little on either side, and a busy disk does not decide the figure.
work=$(mktemp -d -p "$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$work"' EXIT

# Wall seconds and peak kilobytes of one run, the bot's milestones into $work/$1.txt. The wall time
# is read from the shell's clock to the microsecond: time's own %e counts hundredths, a 7% step on
# the native hour.
run() {
    local label=$1; shift
    local start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/$label.peak" "$@" --bot greedy --seconds "$seconds" \
        --store "$work/$label.store" >"$work/$label.txt"
    local end=$EPOCHREALTIME
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/$label.peak")" \
        >"$work/$label.time"
}
best() {  # the fastest of three runs, so a busy moment on the machine does not decide the figure
    local label=$1; shift
    local t m best_t="" best_m=""
    for i in 1 2 3; do
        rm -f "$work/$label.store"
        run "$label" "$@"
        read -r t m <"$work/$label.time"
        if [[ -z "$best_t" ]] || awk "BEGIN{exit !($t < $best_t)}"; then best_t=$t; best_m=$m; fi
    done
    echo "$best_t $best_m"
}
read -r native_s native_kb < <(best native "$native")
read -r wasm_s wasm_kb < <(best wasm node "$wasm")
# Start-up alone: the same program playing no time at all.
read -r wasm_start _ < <(seconds=0 best wasm-start node "$wasm")
read -r native_start _ < <(seconds=0 best native-start "$native")
if ! cmp -s "$work/native.txt" "$work/wasm.txt"; then
    echo "wasm-ratio: the two runs printed different milestones:" >&2
    diff "$work/native.txt" "$work/wasm.txt" >&2 || true
    exit 1
fi
awk -v n="$native_s" -v w="$wasm_s" -v nk="$native_kb" -v wk="$wasm_kb" -v ws="$wasm_start" -v ns="$native_start" \
    -v s="$seconds" 'BEGIN {
    printf "greedy bot, %d game seconds (fastest of 3 runs each)\n", s
    printf "  native       %7.3f s  (start-up %.3f s)  peak %6.1f MB\n", n, ns, nk / 1024
    printf "  WebAssembly  %7.3f s  (start-up %.3f s)  peak %6.1f MB\n", w, ws, wk / 1024
    printf "  ratio        %7.2fx  (%.2fx without start-up)\n", w / n, (w - ws) / (n - ns > 0 ? n - ns : 1e-9)
}'
