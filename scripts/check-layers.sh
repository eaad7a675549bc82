#!/bin/sh
# The layers point one way (see game/LAYERS for the game's folders):
#   engine/ includes nothing of game/, backends/, app/ or tools/;
#   backends/ include nothing of game/, app/ or tools/;
#   game/ includes no backend, tool or app header, and each of its folders only folders of an
#   earlier rank;
#   SDL headers appear only in backends/sdl/ (tests and benchmarks drive the window and may).
# Prints every violation as FILE:LINE: reason and exits 1 when there is one.
root="${1:-.}"
layers="$root/game/LAYERS"
[ -f "$layers" ] || { echo "no $layers"; exit 2; }

# "folder rank" pairs, one per line.
ranks=$(awk '!/^#/ && NF { for (i = 1; i <= NF; ++i) print $i, n + 0; ++n }' "$layers")

includes() {  # every include line under the folders given: FILE:LINE:TEXT
  for d in "$@"; do
    [ -d "$root/$d" ] && grep -rnE '^[[:space:]]*#[[:space:]]*include' "$root/$d" --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc'
  done
}

bad=$(
  includes engine | grep -E '#[[:space:]]*include *[<"](game|backends|app|tools)/' | sed 's/$/ [the engine includes nothing above it]/'
  includes backends | grep -E '#[[:space:]]*include *[<"](game|app|tools)/' | sed 's/$/ [a back end includes no game, tool or app header]/'
  includes game | grep -E '#[[:space:]]*include *[<"](backends|app|tools|sdl|headless)/' | sed 's/$/ [the game includes no back end, tool or app header]/'
  for d in engine game app tools backends/headless; do includes "$d"; done \
    | grep -E '#[[:space:]]*include *[<"](SDL2/)?SDL' | sed 's/$/ [SDL headers belong to backends\/sdl]/'
  # Each game folder against the rank of every game folder it includes.
  includes game | awk -v root="$root/game/" -v ranks="$ranks" '
    BEGIN {
      n = split(ranks, lines, "\n")
      for (i = 1; i <= n; ++i) { split(lines[i], p, " "); rank[p[1]] = p[2] }
    }
    {
      file = $0; sub(/:[0-9]+:.*/, "", file)
      rel = substr(file, length(root) + 1)
      if (index(rel, "/") == 0) next          # files beside the folders
      from = substr(rel, 1, index(rel, "/") - 1)
      if (!(from in rank)) { if (!(from in told)) print file ": folder game/" from " has no rank in game/LAYERS"; told[from] = 1; next }
      if (match($0, /#[[:space:]]*include *[<"]game\/[A-Za-z0-9_]+\//) == 0) next
      inc = substr($0, RSTART, RLENGTH); sub(/.*game\//, "", inc); sub(/\/$/, "", inc)
      if (inc == from) next
      if (!(inc in rank)) print $0 " [game/" inc " has no rank in game/LAYERS]"
      else if (rank[inc] >= rank[from]) print $0 " [game/" from " (rank " rank[from] ") may not include game/" inc " (rank " rank[inc] ")]"
    }'
)
if [ -n "$bad" ]; then
  echo "layering violation:"; echo "$bad"; exit 1
fi
exit 0
