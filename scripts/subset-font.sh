#!/usr/bin/env bash
# Writes the game's font cut down to the characters the game can show: the ranges the text atlas
# bakes (src/render/FontAtlas.cpp: printable ASCII, Latin-1, Cyrillic). The browser game packs this
# file instead of the whole font, which is most of its download. Hinting and layout tables go too:
# the atlas rasterises outlines and reads advances only.
#   bash scripts/subset-font.sh OUT.ttf [SOURCE.ttf]
set -euo pipefail
out=${1:?usage: subset-font.sh OUT.ttf [SOURCE.ttf]}
source_font=${2:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
if ! command -v pyftsubset >/dev/null 2>&1; then
    echo "subset-font: pyftsubset not found (Debian package fonttools; scripts/install-deps.sh installs it)" >&2
    exit 1
fi
pyftsubset "$source_font" --output-file="$out" \
    --unicodes="U+0020-007E,U+00A0-00FF,U+0400-045F" \
    --no-hinting --layout-features= --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM --name-IDs=0,1,2,3,4,5,6 \
    --notdef-outline
