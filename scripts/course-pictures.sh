#!/usr/bin/env bash
# The pictures of the ten courses in the README: each course from its start line as the
# lights go out (the window build under a virtual display) and from above (courselab's map,
# with the newcomer's line in red and the author run in green, raced in the engine).
# Writes docs/screenshots/courses/. Needs a build in build/ with the window.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots/courses
mkdir -p "$out"
script=$(mktemp /tmp/ringwake-course-pictures.XXXXXX.jsonl)
trap 'rm -f "$script"' EXIT
quotas=(4 6 7 8 9 11 12 13 14 16)
for level in $(seq 0 9); do
  echo "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": $level, \"MenuManager.CurrentRings\": ${quotas[$level]}}}"
  echo '{"load": 2}'
  echo '{"frames": 3}'
  # The first course's hint cards wait for a key each.
  if [[ $level == 0 ]]; then for i in 1 2 3; do echo '{"tap": "Space"}'; echo '{"frames": 3}'; done; fi
  echo '{"seconds": 4.6}'
  echo "{\"screenshot\": \"$PWD/$out/course$((level + 1))_start.png\"}"
done > "$script"
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" build/ringwake --script "$script" >/dev/null
for level in $(seq 0 9); do
  build/tools/courselab/courselab map "$level" "$out/course$((level + 1))_map.png" \
    "assets/author/Level$level.run"
done
ls -1 "$out"
