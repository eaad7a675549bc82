#!/bin/sh
# Runs clang-tidy (.clang-tidy) over the project's own sources in parallel, using the compile
# commands of a configured build. Usage: scripts/tidy.sh [BUILD_DIR] (default build)
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
RUN=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
TIDY=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$RUN" ] && [ -n "$TIDY" ] || { echo "tidy: clang-tidy is not installed (scripts/install-deps.sh)" >&2; exit 2; }
[ -f "$BUILD/compile_commands.json" ] || { echo "tidy: no $BUILD/compile_commands.json (cmake --preset default)" >&2; exit 2; }
# Every translation unit of the game, its engine, back ends, tools and the executable; the tests
# and benchmarks are left out (gtest's macros are most of what clang-tidy would read there).
"$RUN" -quiet -clang-tidy-binary "$TIDY" -p "$BUILD" -j "$JOBS" \
  "$PWD/(engine|game|backends|app|tools)/.*\.cpp$" >"$BUILD/tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$BUILD/tidy.log" | sort -u
  echo "tidy: clang-tidy found faults (full output in $BUILD/tidy.log)" >&2
  exit 1
}
echo "tidy: clean"
