#!/usr/bin/env bash
# Installs every system package that building, testing and benchmarking vanu needs.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

# xfonts-base: the fonts SDL draws its message boxes with on an X server
# (the player's error box is tested under Xvfb).
packages=(
  build-essential cmake pkg-config ccache  # ccache: rebuilds and other clones reuse compiled objects
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libyaml-cpp-dev libpng-dev libgif-dev libstb-dev
  libcurl4-openssl-dev  # its headers: the player opens libcurl at run time, on the first web fetch
  xvfb xauth xfonts-base sox lua5.4 luajit
  python3-jsonschema python3-yaml
  # The Windows player and the engine's tests, cross-built and run under Wine
  # (GoogleTest's sources are compiled for Windows).
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest
  # The web player (emscripten) and its tests in headless Chromium.
  emscripten chromium chromium-driver
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
log=$(mktemp)
if ! { $SUDO apt-get update -qq && \
       $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log"
  echo "installing system packages failed" >&2
  exit 1
fi
rm -f "$log"
