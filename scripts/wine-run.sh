#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...].
# The Windows build's ctest uses it as its emulator, with a private Wine
# prefix in the build folder, made on first use (scripts/wine-prefix.sh).
set -euo pipefail
prefix=$1
shift
# A program run without a display (so that an error waits in no box) gets a
# prefix of its own: Wine's desktop, which every program of a prefix shares,
# keeps the display of the program that made it, and without one no later
# program could open a window.
[ -n "${DISPLAY:-}" ] || prefix=$prefix-without-display
here=$(dirname "$(readlink -f "$0")")
mkdir -p "$(dirname "$prefix")"
# The program's output goes through a file: Wine's own services, started by
# whichever program needs them first, inherit its output and live on, and a
# pipe they hold open would keep ctest waiting for the program to end.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if ! flock -o "$prefix.lock" bash "$here/wine-prefix.sh" "$prefix" >"$out" 2>&1; then
  cat "$out"
  echo "wine-run.sh: could not make the Wine prefix $prefix ready" >&2
  exit 1
fi
# Quiet Wine, no .NET or Gecko installers, and the null sound device.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$prefix/null-sound.conf"
status=0
wine "$@" >>"$out" 2>&1 </dev/null || status=$?
cat "$out"
exit "$status"
