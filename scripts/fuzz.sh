#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) on its corpus.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/install-deps.sh --fuzz
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-"fuzz_level_definition fuzz_config_loader fuzz_script_parser fuzz_star_file fuzz_replay_file"}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target $TARGETS
for t in $TARGETS; do
  corpus=fuzz/corpus/${t#fuzz_}
  work=build-fuzz/corpus/${t#fuzz_}
  mkdir -p "$work"
  echo "== $t for ${SECONDS_EACH}s"
  ./build-fuzz/fuzz/$t -max_total_time="$SECONDS_EACH" -max_len=8192 -print_final_stats=1 "$work" "$corpus" 2>&1 |
    grep -E "stat::number_of_executed_units|ERROR|SUMMARY|Done" || true
done
