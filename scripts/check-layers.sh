#!/bin/sh
# The engine and the game may not reach upward: engine/ includes nothing of game/ or backends/,
# and game/ includes no backend or SDL header.
root="${1:-.}"
bad=$(grep -rnE '#include *[<"](game|backends|app)/' "$root/engine" ;
      grep -rnE '#include *[<"](backends/|app/|SDL)' "$root/game")
if [ -n "$bad" ]; then
  echo "layering violation:"; echo "$bad"; exit 1
fi
exit 0
