#!/usr/bin/env bash
# Runs the bundled demo game: in a window when a display can be reached,
# otherwise headless (SDL's off-screen driver), writing a screenshot.
# Usage: scripts/play.sh [build directory]
set -euo pipefail
build=${1:-build}
player="$build/vanu"
demo="$build/examples/demo.dat"
cmake --build "$build" --target vanu demo_project >/dev/null

# A Wayland session, or an X display that answers (or whose local socket
# exists when there is no xset to ask).
display_usable() {
  [[ -n ${WAYLAND_DISPLAY:-} ]] && return 0
  [[ -n ${DISPLAY:-} ]] || return 1
  if command -v xset >/dev/null 2>&1; then
    xset q >/dev/null 2>&1
    return
  fi
  local host=${DISPLAY%%:*} number=${DISPLAY#*:}
  number=${number%%.*}
  [[ -n $host && $host != unix ]] || [[ -S /tmp/.X11-unix/X$number ]]
}

if display_usable; then
  echo "Running the demo; close the window or press Escape to end it."
  exec "$player" "$demo"
fi

# Headless, the demo's title screen plays a round by itself (attract mode).
shots="$build/screenshots"
echo "No display found: running the demo headless for 5 seconds; it plays itself."
"$player" --capture="$shots" --frames=300 --save=60,180,299 "$demo" >/dev/null
echo "Screenshots: $shots/frame_00060.png, $shots/frame_00180.png, $shots/frame_00299.png"
