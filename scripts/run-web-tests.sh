#!/usr/bin/env bash
# The web player's tests: the demo packed as one web page (vanu-tool pack
# --target web), played in headless Chromium on its software WebGL, against
# the Linux player capturing the same frames under Xvfb. Frames match when
# every pixel's red, green and blue are within the picture tests' tolerance.
# usage: run-web-tests.sh BUILD   (BUILD/web holds the web build: make web)
set -euo pipefail

build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
tolerance=2
frames=60
save=9,59
start=$(date +%s)

for needed in "$build/web/vanu-page.html" "$build/vanu-tool" "$build/vanu" "$build/examples/demo.dat"; do
  [ -e "$needed" ] || { echo "run-web-tests: $needed is missing (make web and make build make it)" >&2; exit 1; }
done
command -v chromium >/dev/null || { echo "run-web-tests: chromium is not installed (make deps)" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/vanu-web-XXXXXX")
trap 'rm -rf "$dir"' EXIT
failed=0

"$build/vanu-tool" pack "$build/examples/demo.dat" --target web -o "$dir/demo.html"
echo "packed demo page: $(stat -c %s "$dir/demo.html") bytes"

LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/vanu" "$build/examples/demo.dat" --capture="$dir/linux" --frames=$frames --save=$save >/dev/null

if ! python3 "$here/web_page_test.py" "$dir/demo.html" "$dir/web" $frames $save 30; then
  failed=1
else
  for frame in ${save//,/ }; do
    name=$(printf 'frame_%05d.png' "$frame")
    if ! python3 "$here/picture_diff.py" "$dir/linux/$name" "$dir/web/$name" $tolerance; then
      failed=1
      mkdir -p "$build/web/pictures"
      cp "$dir/web/$name" "$build/web/pictures/demo-$name"
      echo "  the browser's frame: $build/web/pictures/demo-$name"
    fi
  done
fi

echo "web tests: $([ $failed = 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - start )) s"
exit $failed
