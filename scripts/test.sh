#!/bin/sh
# Installs what is missing, builds the game and its tests twice (optimised, and with the
# address and undefined-behaviour sanitizers) and runs the whole suite in both builds, checks
# the layout of the sources (scripts/check-format.sh), runs clang-tidy over the project's
# sources (scripts/tidy.sh), then
# builds the browser version and tests it in chromium (scripts/test-web.sh).
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
./scripts/check-format.sh
# The presets build with warnings as errors and write compile_commands.json for clang-tidy.
cmake --preset default >/dev/null
cmake --build --preset default -j "$JOBS"
ctest --preset default -j "$JOBS"
./scripts/tidy.sh build
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --preset asan -j "$JOBS" -E '^Window'
# X11, Mesa and D-Bus leak inside the window tests' processes (some from unloaded modules that no
# suppression can name), so those run with the leak check off and every other check on.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset asan -j "$JOBS" -R '^Window'
# The browser build in Debian's chromium, against the native build's shots.
./scripts/test-web.sh
