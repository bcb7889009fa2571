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
