#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Freight Isles need.
# Safe to run again: it asks apt only when a package is missing, and never prompts.
set -euo pipefail

PACKAGES=(
    # Compilers and build tools.
    build-essential cmake ninja-build g++ clang libclang-rt-14-dev
    # Tests and benchmarks.
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    # Libraries of the game itself: JSON content and settings.
    nlohmann-json3-dev
    # Desktop front end: SDL2 window, OpenGL ES 3, PNG screenshots.
    libsdl2-dev libgles-dev libegl-dev libstb-dev
    # Running the desktop game without a display (screenshots in tests) and its font.
    xvfb xauth libgl1-mesa-dri fonts-dejavu-core
    # Web build: Emscripten and the JavaScript parser its optimiser needs.
    emscripten node-acorn nodejs npm
    # Cutting the font the web build packs down to the characters the game shows (pyftsubset).
    fonttools
    # Browser tests of the web build.
    chromium python3
    # Looking at screenshots.
    imagemagick
)

is_installed() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]]
}

# Some Node.js builds (for instance the nodesource one) bring npm inside the nodejs package and conflict
# with Debian's npm package; a working npm command counts as npm installed.
is_satisfied() {
    if is_installed "$1"; then
        return 0
    fi
    [[ "$1" == npm ]] && command -v npm >/dev/null 2>&1
}

missing=()
for package in "${PACKAGES[@]}"; do
    if ! is_satisfied "$package"; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "install-deps: all ${#PACKAGES[@]} packages are installed"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo -n)
else
    echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
