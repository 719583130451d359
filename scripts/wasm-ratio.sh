#!/usr/bin/env bash
# Plays the greedy bot's game hour with the native headless runner and with the same runner built as
# WebAssembly under node, and prints both wall times, the WebAssembly start-up alone, peak memory and
# the ratio. Both runs must print the same milestones. No dump is written: the figure is the play.
#   bash scripts/wasm-ratio.sh [SECONDS] [--steady]   (build first: cmake --build --preset default;
#                                                      bash scripts/web-build.sh)
#   --steady    also plays four and eight game hours and prints the ratio of the time the last four
#               took: the optimised code's own speed, start-up and V8's compiling left out
#   FREIGHT_NATIVE_SIM, FREIGHT_WASM_SIM     other builds to compare
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export LC_NUMERIC=C  # the shell clock and awk read a decimal point
seconds=3600
steady=0
for arg in "$@"; do
    case $arg in
        --steady) steady=1 ;;
        *[!0-9]* | "") echo "usage: bash scripts/wasm-ratio.sh [SECONDS] [--steady]" >&2; exit 2 ;;
        *) seconds=$arg ;;
    esac
done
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
same_milestones() {
    if ! cmp -s "$work/$1.txt" "$work/$2.txt"; then
        echo "wasm-ratio: the two runs printed different milestones:" >&2
        diff "$work/$1.txt" "$work/$2.txt" >&2 || true
        exit 1
    fi
}
same_milestones native wasm
awk -v n="$native_s" -v w="$wasm_s" -v nk="$native_kb" -v wk="$wasm_kb" -v ws="$wasm_start" -v ns="$native_start" \
    -v s="$seconds" 'BEGIN {
    printf "greedy bot, %d game seconds (fastest of 3 runs each)\n", s
    printf "  native       %7.3f s  (start-up %.3f s)  peak %6.1f MB\n", n, ns, nk / 1024
    printf "  WebAssembly  %7.3f s  (start-up %.3f s)  peak %6.1f MB\n", w, ws, wk / 1024
    printf "  ratio        %7.2fx  (%.2fx without start-up)\n", w / n, (w - ws) / (n - ns > 0 ? n - ns : 1e-9)
}'
if ((steady)); then
    read -r n4 _ < <(seconds=14400 best native-4h "$native")
    read -r w4 _ < <(seconds=14400 best wasm-4h node "$wasm")
    read -r n8 _ < <(seconds=28800 best native-8h "$native")
    read -r w8 _ < <(seconds=28800 best wasm-8h node "$wasm")
    same_milestones native-4h wasm-4h
    same_milestones native-8h wasm-8h
    awk -v n4="$n4" -v w4="$w4" -v n8="$n8" -v w8="$w8" 'BEGIN {
    printf "game hours 4 to 8 (eight hours less four, fastest of 3 runs each)\n"
    printf "  native       %7.3f s  (four hours %.3f s, eight %.3f s)\n", n8 - n4, n4, n8
    printf "  WebAssembly  %7.3f s  (four hours %.3f s, eight %.3f s)\n", w8 - w4, w4, w8
    printf "  ratio        %7.2fx  (eight hours %.2fx)\n", (w8 - w4) / (n8 - n4), w8 / n8
}'
fi
