#!/usr/bin/env bash
# Makes the private Wine prefix PREFIX ready for tests: creates it (about
# 13 s the first time), and keeps one Wine server running while tests
# start programs in it, so that each program starts in a fraction of a
# second instead of about 4 s. The server ends by itself 30 s after the
# last program. Safe to run again.
set -euo pipefail
prefix=$1
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine opens ALSA's default device for sound; on a machine without a sound
# card this one takes what it is given and plays nothing.
# Written whole under a new name and renamed: programs already running may
# be reading it.
cat > "$prefix/null-sound.conf.$$" <<'CONF'
pcm.!default { type null }
ctl.!default { type hw card 0 }
CONF
mv "$prefix/null-sound.conf.$$" "$prefix/null-sound.conf"
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$prefix/null-sound.conf"
# Answers 2 when this prefix's server is already running.
wineserver -p30 || true
if [ ! -e "$prefix/ready" ]; then
  wine wineboot --init >/dev/null 2>&1
  touch "$prefix/ready"
fi
