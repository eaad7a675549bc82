#!/bin/sh
# Plays a fixed table of headless battles (worlds 1-4, several levels, every difficulty, every
# bot, two seeds) and writes one tab-separated line of outcomes per battle, sorted. A change
# that is meant to keep the game's behaviour must leave this table byte for byte the same:
#   scripts/outcomes.sh before.tsv                 # on the old tree
#   scripts/outcomes.sh after.tsv before.tsv       # on the new tree; exits 1 on a difference
# Environment: BULWARK (the executable, default build-bench/app/bulwark), CONTENT (a content
# folder; keep one copy for both runs when the tree's content changes between them), JOBS.
set -e
cd "$(dirname "$0")/.."
OUT=${1:?usage: scripts/outcomes.sh OUT.tsv [BASE.tsv]}
BASE=$2
EXE=${BULWARK:-build-bench/app/bulwark}
JOBS=${JOBS:-8}
[ -x "$EXE" ] || { echo "outcomes: no executable at $EXE" >&2; exit 2; }
CONTENT_ARG=""
[ -n "$CONTENT" ] && CONTENT_ARG="--content-dir $CONTENT"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for w in 1 2 3 4; do
  for l in 1 10 20 30; do
    for d in easy normal hard; do
      for b in idle basic strong; do
        for s in 1 2; do echo "$w $l $d $b $s"; done
      done
    done
  done
done >"$TMP/table"

# One battle: its key and the outcome fields of the JSON line (wall time left out).
export EXE CONTENT_ARG TMP
xargs -P "$JOBS" -L 1 sh -c '
  line=$("$EXE" sim --world "$0" --level "$1" --difficulty "$2" --bot "$3" --seed "$4" --json $CONTENT_ARG \
         2>/dev/null | tail -n 1)
  # The final-state hash, when the line has one, is a column of its own.
  hash=$(echo "$line" | sed -n "s/.*\"hash\": \"\([0-9a-f]*\)\".*/\1/p")
  fields=$(echo "$line" | sed -n "s/^{\"result\": \"\([a-z]*\)\", \"stars\": \([0-9-]*\), \"hearts\": \([0-9-]*\), \"killed\": \([0-9-]*\), \"missed\": \([0-9-]*\), \"waves\": \([0-9-]*\), \"coins\": \([0-9-]*\), \"sim_seconds\": \([0-9.]*\).*\"defenders\": {\([^}]*\)}.*}$/\1\t\2\t\3\t\4\t\5\t\6\t\7\t\8\t\9/p")
  if [ -n "$fields" ]; then fields=$(printf "%s\t%s" "$fields" "$hash"); else fields="error"; fi
  printf "%s\t%s\t%s\t%s\t%s\t%s\n" "$0" "$1" "$2" "$3" "$4" "$fields" >"$TMP/$0-$1-$2-$3-$4"
' <"$TMP/table"

{
  printf "world\tlevel\tdifficulty\tbot\tseed\tresult\tstars\thearts\tkilled\tmissed\twaves\tcoins\tsim_seconds\tdefenders\thash\n"
  cat "$TMP"/*-* | sort -t "$(printf '\t')" -k1,1n -k2,2n -k3,3 -k4,4 -k5,5n
} >"$OUT"
ROWS=$(($(wc -l <"$OUT") - 1))
ERRORS=$(grep -c "	error$" "$OUT" || true)
echo "outcomes: $ROWS battles, $ERRORS without a result, written to $OUT"
[ "$ERRORS" -eq 0 ] || exit 1
if [ -n "$BASE" ]; then
  if diff "$BASE" "$OUT" >"$TMP/diff"; then
    echo "outcomes: identical to $BASE"
  else
    cat "$TMP/diff"
    echo "outcomes: $(grep -c '^>' "$TMP/diff") battles differ from $BASE" >&2
    exit 1
  fi
fi
