#!/usr/bin/env bash
# Installs what is missing, builds into build/, and plays the game in its window.
# On a machine without a display it says so and runs the scripted tour under a virtual
# display instead, writing a screenshot of each stop to build/tour/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ringwake
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/ringwake "$@"
fi
echo "No display here: playing the scripted tour on a virtual display instead (menu, garage,"
echo "level selection, a race of level 1 driven by the demo driver, the level-complete panel)."
mkdir -p build/tour
cd build/tour
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
  ../ringwake --script ../../scripts/tour.jsonl --stats "$@"
echo "Screenshots of the tour:"
ls -1 "$PWD"/*.png
