#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format (.clang-format) makes of
# it, and names each such file. Fix with: clang-format -i FILE
set -e
cd "$(dirname "$0")/.."
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$FORMAT" ] || { echo "check-format: clang-format is not installed (scripts/install-deps.sh)" >&2; exit 2; }
BAD=$(git ls-files -co --exclude-standard -- engine game backends app tools tests bench fuzz |
      grep -E '\.(cpp|h|hpp|cc)$' |
      while read -r f; do
        [ -f "$f" ] || continue
        "$FORMAT" --style=file "$f" | cmp -s - "$f" || echo "$f"
      done)
if [ -n "$BAD" ]; then
  echo "$BAD"
  echo "check-format: $(echo "$BAD" | wc -l) files are not formatted (clang-format -i FILE)" >&2
  exit 1
fi
echo "check-format: every file is formatted"
