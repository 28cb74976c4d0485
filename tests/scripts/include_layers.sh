#!/bin/bash
# Every #include "..." of the source tree points into the including file's own room or a
# room below it, as docs/layers.txt orders them; a file of a folder that is no room there
# is refused too, so that a new folder is given its place first.
# Usage: include_layers.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
root=${2:?source folder}
cd "$root"
# The tracked sources; outside a clone, every source under the top folders but the builds'.
mapfile -t sources < <(git ls-files '*.h' '*.cpp' 2>/dev/null ||
  find . -path './build*' -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||')
[ "${#sources[@]}" -gt 0 ] || { echo "include_layers: no sources found under $root" >&2; exit 1; }
awk '
  FNR == NR {
    sub(/#.*/, "")
    if (!match($0, /^[a-z_\/]+:/)) next
    room = substr($0, 1, RLENGTH - 1)
    rooms[room] = 1
    below[room] = substr($0, RLENGTH + 1)
    next
  }
  FNR == 1 {
    if (!done) { close_rooms(); done = 1 }
    file = FILENAME
    own = room_of(file)
    if (own == "") { printf "%s: its folder is no room of docs/layers.txt\n", file; bad = 1 }
  }
  own != "" && /^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0
    sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
    path = resolve(file, inc)
    if (path == "") next
    target = room_of(path)
    if (target == "" || target == own || ((own SUBSEP target) in may)) next
    printf "%s:%d: includes %s of room %s, which room %s does not stand on\n", file, FNR, inc, target, own
    bad = 1
  }
  function room_of(p,    r, best) {
    best = ""
    for (r in rooms)
      if ((p == r || index(p, r "/") == 1) && length(r) > length(best)) best = r
    return best
  }
  function resolve(from, inc,    dir, local) {
    dir = from; sub(/\/[^\/]*$/, "", dir)
    local = dir "/" inc
    if (exists(local)) return local
    if (exists(inc)) return inc
    return ""
  }
  function exists(p,    line, r) {
    if (p in seen) return seen[p]
    r = (getline line < p) >= 0
    close(p)
    return seen[p] = r
  }
  # may[a, b]: room a stands on b, directly or through others.
  function close_rooms(    r, n, i, parts, changed, a, b, c) {
    for (r in rooms) {
      n = split(below[r], parts, /[ \t]+/)
      for (i = 1; i <= n; ++i) if (parts[i] != "") may[r, parts[i]] = 1
    }
    do {
      changed = 0
      for (a in rooms) for (b in rooms) if ((a, b) in may) for (c in rooms)
        if (((b, c) in may) && !((a, c) in may)) { may[a, c] = 1; changed = 1 }
    } while (changed)
  }
  END { exit bad }
' docs/layers.txt "${sources[@]}"
