#!/bin/bash
# The real SDL backend as a new player's machine runs it: under an X server (Xvfb when
# there is no display) the game window opens, a sound and a MIDI piece play on SDL's disk
# audio driver, and frames are presented. The audio written must not be silence, also
# after the half-second sound has ended (the music). Then the pointer: with ShowMouse 1
# the system pointer shows over the window, with 0 it does not, and in both the mouse
# moves the game's own cursor.
# Usage: sdl_smoke.sh BUILD_DIR [SOURCE_DIR]
set -euo pipefail
build=${1:?build folder}
replay="$build/replay"
[ -x "$replay" ] || { echo "sdl_smoke: $replay not built" >&2; exit 1; }

work=$(mktemp -d /tmp/tolvane-sdl-smoke-sh-XXXXXX)
trap 'rm -rf "$work"' EXIT
audio="$work/audio.raw"

# Under AddressSanitizer with its slow unwinder, Mesa's JIT deadlocks registering its
# unwind tables; the sanitizer build draws with SDL's software renderer instead.
renderer=
if ldd "$replay" 2>/dev/null | grep -q libasan; then renderer=software; fi

run() {
  env ${renderer:+SDL_RENDER_DRIVER=$renderer SDL_FRAMEBUFFER_ACCELERATION=0} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
    timeout -k 10 120 "$replay" --sdl-smoke --frames 90
}

# Where a frame pixel lands on a W x H screen: the 640 x 480 picture scaled to fit and
# centred.
screen_point() {
  awk -v w="$1" -v h="$2" -v fx="$3" -v fy="$4" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480;
    printf "%d %d\n", (w - 640 * s) / 2 + fx * s, (h - 480 * s) / 2 + fy * s }'
}

if [ -z "${DISPLAY:-}" ]; then
  # No display: run again inside a virtual X server.
  [ -z "${TOLVANE_SMOKE_UNDER_XVFB:-}" ] || { echo "sdl_smoke: xvfb-run gave no display" >&2; exit 1; }
  command -v xvfb-run >/dev/null || { echo "sdl_smoke: no display and no xvfb-run" >&2; exit 1; }
  rm -rf "$work"
  trap - EXIT
  TOLVANE_SMOKE_UNDER_XVFB=1 exec xvfb-run -a bash "$0" "$@"
fi
# The middle of the smoke's level-1 window box, logical (160, 90), is grey 96 (98, 97, 98
# once through RGB565): looked for on screenshots while the frames are shown.
box_on_screen() {
  import -window root "$work/screen.png" 2>/dev/null || return 1
  local sw sh px py pixel r g b c
  read -r sw sh < <(identify -format '%w %h\n' "$work/screen.png")
  read -r px py < <(screen_point "$sw" "$sh" 320 180)
  pixel=$(convert "$work/screen.png" -crop "1x1+$px+$py" -depth 8 txt:- | grep -o '([0-9, ]*)' | head -1)
  read -r r g b < <(echo "$pixel" | tr -d '() ' | tr ',' ' ')
  for c in "$r" "$g" "$b"; do
    [ -n "$c" ] && [ "$c" -ge 88 ] && [ "$c" -le 108 ] || return 1
  done
  echo "sdl_smoke: screen ${sw}x${sh}, window box pixel at $px,$py is $pixel"
}

if command -v import >/dev/null && command -v convert >/dev/null; then
  run &
  pid=$!
  seen=
  while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$seen" ] && box_on_screen; then seen=1; fi
    sleep 0.2
  done
  wait "$pid"
  [ -n "$seen" ] || { echo "sdl_smoke: the picture never showed where expected" >&2; exit 1; }
else
  run
fi

[ -s "$audio" ] || { echo "sdl_smoke: no audio was written" >&2; exit 1; }
# 44100 Hz stereo 16-bit: skip the first second, where the sound plays.
after=$(tail -c +176401 "$audio" | tr -d '\000' | wc -c)
total=$(wc -c < "$audio")
echo "sdl_smoke: $total bytes of audio, $after non-zero after the first second"
[ "$after" -gt 0 ] || { echo "sdl_smoke: the music was silent" >&2; exit 1; }

# The pointer, as the setting ShowMouse 1 and 0 leave it.
probe="$build/tests/x_pointer"
[ -x "$probe" ] || { echo "sdl_smoke: $probe not built" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "sdl_smoke: no xdotool" >&2; exit 1; }
pointer_run() {
  local show=$1 out="$work/pointer$1.txt" pid tries=0 px py visible cx cy
  env ${renderer:+SDL_RENDER_DRIVER=$renderer SDL_FRAMEBUFFER_ACCELERATION=0} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout -k 10 120 "$replay" --sdl-smoke --frames 60 --show-mouse "$show" >"$out" 2>&1 &
  pid=$!
  until xdotool search --name '^tolvane$' >/dev/null 2>&1; do
    ((++tries < 100)) || { echo "sdl_smoke: no game window" >&2; kill "$pid"; return 1; }
    sleep 0.1
  done
  sleep 0.5
  for _ in 1 2 3 4 5; do
    xdotool mousemove_relative -- 12 8
    sleep 0.05
  done
  read -r px py visible < <("$probe")
  wait "$pid" || { cat "$out" >&2; return 1; }
  read -r cx cy < <(sed -n 's/.*game cursor from (160, 120) to (\([0-9.]*\), \([0-9.]*\)).*/\1 \2/p' "$out")
  echo "sdl_smoke: ShowMouse $show: pointer at $px,$py with $visible visible pixels; game cursor at $cx,$cy"
  if [ "$show" = 1 ]; then
    [ "$visible" -gt 0 ] || { echo "sdl_smoke: the pointer is hidden with ShowMouse 1" >&2; return 1; }
  else
    [ "$visible" -eq 0 ] || { echo "sdl_smoke: the pointer shows with ShowMouse 0" >&2; return 1; }
  fi
  awk -v x="$cx" -v y="$cy" 'BEGIN { exit !(x > 160 && y > 120) }' ||
    { echo "sdl_smoke: the mouse did not move the game's cursor" >&2; return 1; }
}
pointer_run 1
pointer_run 0
