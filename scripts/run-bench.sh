#!/usr/bin/env bash
# Runs the benchmarks; each reports ratios against a reference measured in the same run.
# They run in a private X server with Mesa's software renderer, where the
# players' benchmark plays the demo (the Windows one under Wine, in the
# Windows build's prefix, made ready first).
set -euo pipefail
build=$(readlink -f "${1:-build}")
here=$(dirname "$(readlink -f "$0")")
if [ -e "$build/win32/vanu.exe" ]; then bash "$here/wine-prefix.sh" "$build/win32/wine-prefix"; fi
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  "$build/bench/vanu-bench" --benchmark_counters_tabular=true "${@:2}"
