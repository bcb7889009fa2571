#!/usr/bin/env bash
# What a change to a header costs: the objects the build would compile again after touching
# it, out of all the build's objects. Reads a built Ninja build folder (the build tool's own
# dependency records) and leaves it as it was: each header's time stamp is put back.
#
#   scripts/rebuild-cost.sh BUILD_DIR [HEADER...]
#
# The headers default to the engine's most included ones. A build folder for it:
#   cmake -S . -B build -G Ninja ... && cmake --build build
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_DIR [HEADER...]" >&2
  exit 2
fi
build=$1
shift
headers=("$@")
[[ ${#headers[@]} -gt 0 ]] ||
  headers=(platform/core/Engine.h platform/input/Input.h platform/core/Behaviour.h)

if [[ ! -f $build/build.ninja ]]; then
  echo "$build is not a Ninja build folder (configure it with -G Ninja)" >&2
  exit 2
fi
if ! ninja -C "$build" -n | grep -q 'no work to do'; then
  echo "$build is not up to date: build it first, so only the touched header counts" >&2
  exit 2
fi

stamp=$(mktemp)
touched=""
restore() { [[ -z $touched ]] || touch -r "$stamp" "$touched"; rm -f "$stamp"; }
trap restore EXIT

total=$(ninja -C "$build" -t commands | grep -c -- ' -c ')
for h in "${headers[@]}"; do
  touch -r "$h" "$stamp"
  touched=$h
  touch "$h"
  n=$(ninja -C "$build" -n | grep -c 'Building CXX object' || true)
  touch -r "$stamp" "$h"
  touched=""
  printf '%-40s %4d of %d objects\n' "$h" "$n" "$total"
done
