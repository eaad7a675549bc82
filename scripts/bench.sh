#!/bin/sh
# Builds the optimised game and its benchmarks, then prints every performance figure as one
# "name value" line. Not part of the test command. Usage: scripts/bench.sh [RUNS]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
BUILD=build-bench
JOBS=$(nproc 2>/dev/null || echo 2)
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$JOBS" --target bulwark bulwark_bench >/dev/null

echo "machine_nproc $(nproc)"
echo "machine_cpu $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1 | tr ' ' '_')"

# Simulated seconds per wall second of a late, busy level with the strong bot, one core.
i=0
SPEEDS=""
while [ "$i" -lt "$RUNS" ]; do
  i=$((i + 1))
  LINE=$(taskset -c 0 "$BUILD/app/bulwark" sim --world 4 --level 30 --difficulty normal --bot strong \
         --seed "$i" --json 2>/dev/null | tail -n 1)
  SPEEDS="$SPEEDS $(echo "$LINE" | sed -n 's/.*"sim_seconds": \([0-9.]*\), "wall_ms": \([0-9.]*\).*/\1 \2/p' |
           awk '{ if ($2 > 0) printf "%.0f", $1 * 1000 / $2 }')"
done
echo "$SPEEDS" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print "sim_speedup_x", v[int((NR + 1) / 2)] }'

# The same battle counted over the whole process: simulated seconds per second of processor time.
i=0
PROC=""
while [ "$i" -lt "$RUNS" ]; do
  i=$((i + 1))
  /usr/bin/time -f "cpu %U %S" -o "$BUILD/sim-time.txt" taskset -c 0 "$BUILD/app/bulwark" sim --world 4 --level 30 \
    --difficulty hard --bot strong --seed "$i" --json >/dev/null 2>&1
  OUT=$(tail -n 1 "$BUILD/sim-time.txt")
  SIM=$(taskset -c 0 "$BUILD/app/bulwark" sim --world 4 --level 30 --difficulty hard --bot strong --seed "$i" --json \
        2>/dev/null | tail -n 1 | sed -n 's/.*"sim_seconds": \([0-9.]*\).*/\1/p')
  PROC="$PROC $(echo "$OUT $SIM" | awk '{ if ($2 + $3 > 0) printf "%.0f", $4 / ($2 + $3) }')"
done
echo "$PROC" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print "sim_process_speedup_x", v[int((NR + 1) / 2)] }'

B="$BUILD/bench/bulwark_bench"
taskset -c 0 "$B" sim "$RUNS" 2>/dev/null
taskset -c 0 "$B" overhead 100 1000 5000 20000 2>/dev/null
"$B" alloc 2>/dev/null
"$B" save 2>/dev/null
taskset -c 0 "$B" levels "$RUNS" 2>/dev/null
taskset -c 0 "$B" stars "$RUNS" 2>/dev/null
"$B" window "$RUNS" 2>/dev/null
./scripts/bench-web.sh "$RUNS"
