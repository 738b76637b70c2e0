#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...].
# The Windows build's ctest uses it as its emulator, with a private Wine
# prefix in the build folder, made on first use (scripts/wine-prefix.sh).
set -euo pipefail
prefix=$1
shift
here=$(dirname "$(readlink -f "$0")")
mkdir -p "$(dirname "$prefix")"
flock -o "$prefix.lock" bash "$here/wine-prefix.sh" "$prefix"
# Quiet Wine, no .NET or Gecko installers, and the null sound device.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$prefix/null-sound.conf"
exec wine "$@"
