#!/usr/bin/env bash
# Runs an installed copy of the game: its help names the data folder it found, and it
# plays a scripted race headless from a folder outside the source and build trees.
#   run_installed.sh PREFIX RACE_SCRIPT
set -euo pipefail
prefix=$1
script=$2
game=$prefix/bin/ringwake
help=$(cd / && "$game" --help)
grep -qxF "Game data: $prefix/share/ringwake" <<<"$help" || {
  echo "the installed game does not read its data from $prefix/share/ringwake:" >&2
  grep "^Game data" <<<"$help" >&2
  exit 1
}
out=$(cd / && "$game" --headless --script "$script") || {
  echo "the scripted race failed in the installed game:" >&2
  echo "$out" >&2
  exit 1
}
echo "the installed game at $prefix played the scripted race"
