#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: once with warnings as errors, once
# under AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes every file reader for
# a short time in a third, small clang build. Stops at the first failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVANE_BUILD_DIR:-$root/build}
sanitize_build=${TOLVANE_SANITIZE_BUILD_DIR:-$root/build-sanitize}
jobs=${TOLVANE_JOBS:-$(nproc)}

bash "$root/scripts/setup.sh"

# GTK would otherwise look for an accessibility bus that a test machine does not have.
export NO_AT_BRIDGE=1

run_tests() {
  # A virtual display for the tests that open windows.
  (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -j8)
}

echo "== build with warnings as errors ($build)"
cmake -S "$root" -B "$build" -G Ninja -DTOLVANE_WERROR=ON
cmake --build "$build" -j "$jobs"
run_tests "$build"

echo "== build with sanitizers ($sanitize_build)"
# Leaks inside the system's libraries (D-Bus, GLib, fontconfig, X) are theirs, not ours;
# the full unwinder lets the suppressions see through libraries built without frame
# pointers.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$root" -B "$sanitize_build" -G Ninja -DTOLVANE_WERROR=ON -DTOLVANE_SANITIZE=ON \
  -DTOLVANE_BENCH=OFF
cmake --build "$sanitize_build" -j "$jobs"
run_tests "$sanitize_build"

echo "== fuzz targets (${TOLVANE_FUZZ_BUILD_DIR:-$root/build-fuzz})"
TOLVANE_BUILD_DIR="$build" bash "$root/scripts/fuzz.sh"

echo "== all tests passed"
