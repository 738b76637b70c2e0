#!/usr/bin/env bash
# Runs the bundled demo game.
set -euo pipefail
build=${1:-build}
echo "The player is not built yet: 'make play' arrives with the player."
