#!/bin/bash
# What a player reads when the installation is broken: with no "dat" folder beside the
# program the game names the folder it looked for and where the build writes one; a
# damaged file is named by the path really tried on this machine.
# Usage: broken_installation.sh BUILD_DIR [SOURCE_DIR]
set -euo pipefail
build=${1:?build folder}
[ -x "$build/tolvane" ] && [ -d "$build/dat" ] || { echo "broken_installation: $build not built" >&2; exit 1; }

work=$(mktemp -d /tmp/tolvane-broken-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build/tolvane" "$work/"
echo "5 close" >"$work/script.txt"

run() {
  local rc=0
  TOLVANE_HEADLESS_SCRIPT="$work/script.txt" timeout -k 5 60 "$work/tolvane" >/dev/null 2>"$work/err.txt" || rc=$?
  [ "$rc" -eq 1 ] || { echo "broken_installation: exit code $rc, not 1" >&2; cat "$work/err.txt" >&2; exit 1; }
  cat "$work/err.txt"
}
expect() {
  grep -qF -- "$1" "$work/err.txt" || { echo "broken_installation: no \"$1\" in: $(cat "$work/err.txt")" >&2; exit 1; }
}

run
expect "the folder $work/dat was not found beside the program"
expect "build/dat"

# A copy from Windows, in other case, with a table cut short.
cp -r "$build/dat" "$work/DAT"
rm -rf "$work/DAT/save/"* "$work/DAT/config.dat"
mv "$work/DAT/dat" "$work/DAT/Dat"
head -c 30 "$build/dat/dat/data001.dlq" >"$work/DAT/Dat/data001.dlq"
run
expect "$work/DAT/Dat/data001.dlq: "
if grep -qF '\dat\' "$work/err.txt"; then
  echo "broken_installation: the message names the game's own path form" >&2
  exit 1
fi

# A table far larger than any table (a sparse file: no disk, and no memory either).
cp "$build/dat/dat/data001.dlq" "$work/DAT/Dat/data001.dlq"
truncate -s 64G "$work/DAT/Dat/data001.dlq"
run
expect "$work/DAT/Dat/data001.dlq: 68719476736 bytes, far larger than any file of its kind"
