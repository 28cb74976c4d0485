#!/usr/bin/env bash
# Sets up, builds the game, the settings program and the sample installation, and starts
# the game. Arguments are passed to the game.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVANE_BUILD_DIR:-$root/build}
jobs=${TOLVANE_JOBS:-$(nproc)}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" -j "$jobs" --target tolvane config sample_dat
exec "$build/tolvane" "$@"
