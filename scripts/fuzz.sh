#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build of their own, runs each on the regression inputs
# of tests/fuzz/regressions, then fuzzes all of them at once for a short time, seeded from
# the sample installation. Stops with the failing target's report and input.
# Usage: scripts/fuzz.sh [SECONDS] (default 20 a target, the mesh reader 300 at least);
# run scripts/setup.sh first.
#   TOLVANE_BUILD_DIR       the build whose dat/ seeds the runs (default build/)
#   TOLVANE_FUZZ_BUILD_DIR  the fuzz build (default build-fuzz/)
#   TOLVANE_FUZZ_TARGETS    the targets to run (default all), e.g. "mesh bmp"
#   TOLVANE_FUZZ_MESH_SECONDS  the mesh reader's time
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVANE_BUILD_DIR:-$root/build}
fuzz_build=${TOLVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${TOLVANE_JOBS:-$(nproc)}
seconds=${1:-20}
dat="$build/dat"
[ -d "$dat/dat" ] || { echo "fuzz: no sample installation in $dat; build $build first" >&2; exit 1; }

cmake -S "$root" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_FUZZ=ON \
  -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF >/dev/null
cmake --build "$fuzz_build" --target fuzz_targets -j "$jobs"
bin="$fuzz_build/tests/fuzz"

work=$(mktemp -d /tmp/tolvane-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
findings="$fuzz_build/findings"
mkdir -p "$findings"
regressions="$root/tests/fuzz/regressions"

"$bin/fuzz_write_seeds" "$work/written"
seed() {  # seed TARGET FILE...
  mkdir -p "$work/seeds/$1"
  local target=$1
  shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$work/seeds/$target/"; done
  return 0
}
tables=("$dat"/dat/data00[1-5].dlq "$dat"/dat/data009.dlq "$dat"/dat/data01[013].dlq)
seed tables "${tables[@]}"
seed talk "$dat/dat/data006.dlq"
mkdir -p "$work/seeds/enemies"
for kind in 8 9 20 40; do  # the first byte picks the kind (byte - 8)
  { printf "\\$(printf %03o "$kind")"; cat "$dat/dat/Data012.dlq"; } >"$work/seeds/enemies/kind$kind"
done
seed map "$dat"/dat/map/*.map
seed placements "$dat"/dat/map/*.mape
seed journal_page "$work"/written/journal_page/*
seed journal_index "$work"/written/journal_index/* "$dat/save/savedata.dlq"
seed map_state "$work"/written/map_state/* "$dat"/save/*.mapl[0-5]
seed settings "$work"/written/settings/* "$dat/config.dat"
seed codec "$dat/dat/data006.dlq" "${tables[@]}"
seed mesh "$dat"/x/*.x "$regressions"/mesh/*
seed bmp "$dat"/x/texture/*.bmp "$dat"/pic/system.bmp "$dat"/pic/title_select.bmp "$regressions"/bmp/*
seed midi "$dat"/sound/*.mid
seed wav "$dat"/sound/[0-4].wav

# Leaks inside the system's libraries are theirs, not ours.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

targets=${TOLVANE_FUZZ_TARGETS:-tables talk enemies map placements journal_page journal_index settings codec mesh bmp}
[ -n "${TOLVANE_FUZZ_TARGETS:-}" ] || targets+=" map_state"
[ -n "${TOLVANE_FUZZ_TARGETS:-}" ] || targets+=" midi wav"
for t in $targets; do
  if [ -d "$regressions/$t" ]; then
    "$bin/fuzz_$t" -rss_limit_mb=2048 -timeout=5 "$regressions/$t"/* >"$work/$t.regressions.log" 2>&1 || {
      echo "fuzz: fuzz_$t fails on a regression input:" >&2
      tail -n 40 "$work/$t.regressions.log" >&2
      exit 1
    }
  fi
done

# The mesh reader stands in front of the largest foreign parser, the mesh importer: it
# gets five minutes at least (the whole CI run stays far inside its budget).
mesh_seconds=${TOLVANE_FUZZ_MESH_SECONDS:-$((seconds > 300 ? seconds : 300))}

# A damaged file must be refused within bounded memory and well under a second.
pids=()
for t in $targets; do
  mkdir -p "$work/corpus/$t"
  t_seconds=$seconds
  [ "$t" = mesh ] && t_seconds=$mesh_seconds
  "$bin/fuzz_$t" -max_total_time="$t_seconds" -timeout=1 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$t-" "$work/corpus/$t" "$work/seeds/$t" \
    >"$work/$t.log" 2>&1 &
  pids+=("$!:$t")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  t=${entry#*:}
  if wait "$pid"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
    echo "fuzz: fuzz_$t: ${runs:-?} inputs, no fault"
  else
    echo "fuzz: fuzz_$t found a fault (input kept in $findings):" >&2
    tail -n 60 "$work/$t.log" >&2
    failed=1
  fi
done
exit "$failed"
