#!/usr/bin/env bash
# Builds the game and starts it: the desktop game when it is built and a display is there, otherwise a
# short run of the headless runner on the default map.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

cmake --preset default
cmake --build --preset default -j "$(nproc)"

desktop=build/src/app/desktop/freight-isles
runner=build/freight-sim

if [[ -x "$desktop" ]]; then
    if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
        exec "$desktop" "$@"
    fi
    echo "No display found (DISPLAY is not set): running the headless runner instead of the desktop game."
else
    echo "The desktop front end is not there yet: running the headless runner on the default map instead."
fi

if [[ ! -x "$runner" ]]; then
    echo "The headless runner ($runner) is not there either: nothing to play." >&2
    exit 1
fi
dump=build/play-dump.json
timeout 120s "$runner" --seconds 10 --dump "$dump" "$@"
echo "Played 10 seconds of game time headless; the state at the end is in $dump."
