#!/usr/bin/env bash
# Builds the game and starts it: the desktop game when it is built, otherwise a short headless run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

cmake --preset default
cmake --build --preset default -j "$(nproc)"

desktop=build/src/app/desktop/freight-isles
runner=build/freight-sim

if [[ -x "$desktop" ]]; then
    exec "$desktop" "$@"
fi

echo "The desktop front end is not there yet; running the headless runner on the default map instead."
if [[ ! -x "$runner" ]]; then
    echo "The headless runner ($runner) is not there yet either: nothing to play." >&2
    exit 1
fi
exec timeout --foreground 10s "$runner" "$@"
