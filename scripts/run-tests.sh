#!/usr/bin/env bash
# Runs every test of one build directory headless. OpenGL tests (label "gl")
# run on Mesa's software renderer inside a private X server, which is told
# not to reset when its last client leaves: a test connecting meanwhile
# would be refused.
set -euo pipefail
build=${1:-build}
cd "$build"
# Windows games (label "windows") are played by scripts/run-windows-tests.sh.
ctest --output-on-failure -j "$(nproc)" -LE '^(gl|windows)$'
if ctest -N -L gl | grep -q 'Total Tests: [1-9]'; then
  export LIBGL_ALWAYS_SOFTWARE=1
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -L '^gl$'
fi
