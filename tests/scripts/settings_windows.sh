#!/usr/bin/env bash
# Opens the real settings window and the game's real start-up dialog on an X display,
# keeps a screenshot of each (in <build>/test-artefacts/settings_windows/, not compared),
# and leaves each with a scripted click that must leave "\dat\config.dat" as it was.
# Usage: settings_windows.sh <build dir> <source dir>
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
# In a sanitizer build the toolkit's own caches are not leaks of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/scripts/gtk_leaks.supp:print_suppressions=0"
artefacts="$build/test-artefacts/settings_windows"
mkdir -p "$artefacts"
# The programs find dat/ beside themselves, so they run from copies in a scratch folder
# and the build's own settings are never touched.
work=$(mktemp -d "$build/settings_windows.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/dat"
cp "$build/config" "$build/tolvane" "$work/"
config_file="$work/dat/config.dat"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The id of the first visible window with exactly this title.
window_named() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# Waits for a started program to end by itself; fails when it is still running.
expect_exit() {
  local pid=$1 what=$2
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || fail "$what ended with code $?"
      return
    fi
    sleep 0.1
  done
  fail "$what is still running"
}

click() {  # window x y, relative to the window
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Little-endian 16-bit fields in file order.
record() {
  local escapes=""
  for v in "$@"; do escapes+=$(printf '\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255))); done
  printf "$escapes"
}

# The buttons' centres in the settings window (layout in twips / 15).
save_and_exit=(60 396)
exit_unsaved=(176 396)

# 1. A file as the game's own dialog writes it when it ran first: every field 0. The
#    window shows BackDepth as 10, but leaving without saving keeps the bytes.
record 0 0 0 0 0 0 0 0 >"$config_file"
cp "$config_file" "$work/before.dat"
"$work/config" &
pids+=($!)
wid=$(window_named "tolvane setting") || true
[[ -n "$wid" ]] || fail "the settings window did not open"
sleep 0.5
import -window root "$artefacts/config_window.png"

# "保存して終了" asks; Escape in the question answers No and the window stays.
click "$wid" "${save_and_exit[@]}"
question=""
for _ in $(seq 50); do
  question=$(xdotool search --onlyvisible --name '^tolvane setting$' | grep -vx "$wid" | head -n1) || true
  [[ -n "$question" ]] && break
  sleep 0.1
done
[[ -n "$question" ]] || fail "saving did not ask first"
sleep 0.3
import -window root "$artefacts/config_question.png"
xdotool mousemove --window "$question" 10 10 key Escape
sleep 0.5
kill -0 "${pids[-1]}" 2>/dev/null || fail "answering No ended the settings program"
cmp -s "$config_file" "$work/before.dat" || fail "answering No changed the file"

click "$wid" "${exit_unsaved[@]}"
expect_exit "${pids[-1]}" "config"
cmp -s "$config_file" "$work/before.dat" || fail "保存せずに終了 changed the file"

# 2. No file: it is created with the design values as the window opens, and leaving
#    without saving keeps them.
rm -f "$config_file"
"$work/config" &
pids+=($!)
wid=$(window_named "tolvane setting") || true
[[ -n "$wid" ]] || fail "the settings window did not open without a file"
sleep 0.3
click "$wid" "${exit_unsaved[@]}"
expect_exit "${pids[-1]}" "config"
record 0 0 25 0 0 100 50 0 >"$work/design.dat"
cmp -s "$config_file" "$work/design.dat" || fail "a missing file was not created with the design values"

# 3. The game with SkipStartDialog 0 shows its start-up dialog; Cancel ends it unwritten.
#    Nothing of the game is set up before the dialog is answered, so no display or sound
#    of its own is needed.
record 1 1 20 0 1 80 40 0 >"$config_file"
cp "$config_file" "$work/before.dat"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/tolvane" &
pids+=($!)
wid=$(window_named "tolvane") || true
[[ -n "$wid" ]] || fail "the start-up dialog did not open"
sleep 0.5
import -window root "$artefacts/start_dialog.png"
click "$wid" 286 100  # Cancel
expect_exit "${pids[-1]}" "tolvane"
cmp -s "$config_file" "$work/before.dat" || fail "Cancel changed the file"

echo "settings windows: ok (screenshots in $artefacts)"
