#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the whole tree somewhere else, and runs
# the moved copy: it finds its data relative to itself.
#   install_moved.sh BUILD_DIR RACE_SCRIPT
set -euo pipefail
here=$(dirname "$0")
build=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
"$here/run_installed.sh" "$work/moved" "$script"

# An installed copy that lost its race scene names the file that is missing when the race
# is asked for, and plays on where it is.
rm "$work/moved/share/ringwake/scenes/race.json"
log=$(cd / && printf '%s\n' '{"frames": 2}' '{"load": 2}' '{"frames": 2}' \
        '{"expect": "engine", "equals": {"sceneIndex": 0}}' |
      "$work/moved/bin/ringwake" --headless --script - 2>&1 >/dev/null) || {
  echo "the installed game without its race scene stopped:" >&2
  echo "$log" >&2
  exit 1
}
want="has no file $work/moved/share/ringwake/scenes/race.json"
grep -qF "$want" <<<"$log" || {
  echo "the missing race scene was not named ($want):" >&2
  echo "$log" >&2
  exit 1
}
echo "without its race scene, the installed game named the missing file and played on"
