#!/usr/bin/env bash
# Runs the tests of the Windows build (cross-built with mingw-w64) under Wine,
# all inside one private X server with Mesa's software renderer: the private
# Wine prefix is made ready first, so that each test program starts at once.
# The OpenGL tests (label "gl") run after the others, one at a time. Then
# the Linux build's tests that drive the player as a program run again with
# the Windows player under Wine (label "windows", named "Wine.*"), and the
# Linux build plays the demo it packed as a Windows game against the Linux
# player (WindowsGame.*).
#   run-windows-tests.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
build=$(readlink -f "${1:-build/win32}")
linux_build=$(readlink -f "${2:-build}")
here=$(dirname "$(readlink -f "$0")")
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1 here
# The prefix is made inside the X server too: Wine's desktop keeps the
# display of the program that started it, and the tests' windows need one.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -ec '
  bash "$here/wine-prefix.sh" "$PWD/wine-prefix"
  ctest --output-on-failure --timeout 300 -j "$(nproc)" -LE gl
  ctest --output-on-failure --timeout 300 -L "^gl$"
  ctest --test-dir "$0" --output-on-failure -L "^windows$"' "$linux_build"
