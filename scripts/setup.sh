#!/usr/bin/env bash
# Installs every Debian 12 package that building, playing and testing need. Packages
# already present are skipped; the package lists are refreshed only when something is
# missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libgtk-3-dev libassimp-dev
  nlohmann-json3-dev libfontconfig-dev libpng-dev
  # run: the game's font, the MIDI synthesiser and its General MIDI soundfont, and what
  # GTK needs to draw its icons
  fonts-vlgothic libfluidsynth3 timgm6mb-soundfont librsvg2-common adwaita-icon-theme
  # tests: a virtual display, input and window scripting, picture comparison
  xvfb xauth xdotool imagemagick libx11-dev libxfixes-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y "${missing[@]}"
