#!/usr/bin/env bash
# Regenerates the default font compiled into the player (platform/fonts/)
# from Debian's DejaVu Sans Mono: only the characters text can draw
# (U+0020 to U+00FF), without hinting (the rasteriser does not use it) and
# without layout tables. Needs the fonts-dejavu-core and python3-fonttools
# packages.
# Usage: scripts/subset-font.sh
set -euo pipefail
source_dir=/usr/share/fonts/truetype/dejavu
target_dir=$(dirname "$0")/../platform/fonts
for face in DejaVuSansMono-Bold DejaVuSansMono; do
  "${PYTHON:-python3}" -m fontTools.subset "$source_dir/$face.ttf" \
    --unicodes=U+0020-00FF --no-hinting --layout-features= --drop-tables+=GDEF,GPOS,GSUB,FFTM \
    --no-glyph-names --name-IDs=0,1,2,3,4,5,6,13,14 --output-file="$target_dir/$face.ttf"
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$target_dir/LICENSE"
