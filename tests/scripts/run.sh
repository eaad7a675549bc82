#!/bin/sh
# Plays one script against a fresh profile: run.sh BULWARK SCRIPT [more bulwark flags]
set -eu
bulwark=$1
script=$2
shift 2
data=$(mktemp -d "${TMPDIR:-/tmp}/bulwark-script-XXXXXX")
trap 'rm -rf "$data"' EXIT INT TERM
"$bulwark" script "$script" --data-dir "$data" "$@"
