#!/usr/bin/env bash
# The race's window figures on all ten courses: each course is one run of
# `build/ringwake --script FILE --stats` on a virtual display, the demo driver racing for
# 12 s from the race scene's start, with all cores, on two render threads
# (LP_NUM_THREADS=2) and on one (LP_NUM_THREADS=1). Prints the machine, then one markdown
# table row per course and build: the frame times of the three runs, then from the
# all-cores run the triangles, draws and objects drawn per frame, the race scene's load
# time and its resident memory, and the load average over the three runs (the frame times
# are wall-clock figures: a busy machine moves them). With several build folders (a
# baseline first) they take turns course by course, so the load falls on them alike.
#   scripts/race-figures.sh [build-folder...] [-- extra ringwake options...]
#   LEVELS="1 4" scripts/race-figures.sh      only those courses (0-based, as CurrentLevel)
set -euo pipefail
cd "$(dirname "$0")/.."
builds=()
while [[ $# -gt 0 && $1 != -- ]]; do
  builds+=("$1")
  shift
done
[[ ${1:-} == -- ]] && shift
[[ ${#builds[@]} -gt 0 ]] || builds=(build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script_for() {
  local level=$1
  {
    echo '{"frames": 2}'
    echo "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": $level, \"MenuManager.CurrentRings\": 1}}"
    echo '{"load": 2}'
    echo '{"frames": 2}'
    # The first course waits on its hint cards: a tap each.
    if [[ $level == 0 ]]; then
      for _ in 1 2 3 4 5 6; do
        echo '{"mouse_button": 0, "down": true}'
        echo '{"frames": 1}'
        echo '{"mouse_button": 0, "down": false}'
        echo '{"frames": 1}'
      done
    fi
    echo '{"set": "/Player/Boat:RaceBot", "fields": {"enabled": true}}'
    echo '{"seconds": 12}'
  } >"$work/level$level.jsonl"
}

stats_of() {
  local build=$1 level=$2
  shift 2
  (cd "$work" && env ALSOFT_DRIVERS=null "$@" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/ringwake" --script "level$level.jsonl" --stats "${extra[@]}" 2>/dev/null) |
    grep '"stats"' | tail -1
}

field() { python3 -c "import json,sys; s=json.loads(sys.argv[1])['stats']; print(s['$2'])" "$1"; }

extra=("$@")
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), \
$(grep -m1 'cpu MHz' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //') MHz, $(nproc) cores"
echo
echo "| level | build | all cores: median / p99 ms | 2 threads: median / p99 ms | 1 thread: median / p99 ms | triangles | draws | objects | load s | MB | load average |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for level in ${LEVELS:-0 1 2 3 4 5 6 7 8 9}; do
  script_for "$level"
  for b in "${builds[@]}"; do
    build=$(realpath "$b")
    load=$(cut -d' ' -f1 /proc/loadavg)
    all=$(stats_of "$build" "$level")
    two=$(stats_of "$build" "$level" LP_NUM_THREADS=2)
    one=$(stats_of "$build" "$level" LP_NUM_THREADS=1)
    load="$load–$(cut -d' ' -f1 /proc/loadavg)"
    printf '| %d | %s | %.1f / %.1f | %.1f / %.1f | %.1f / %.1f | %.0f | %.1f | %.0f | %.2f | %.0f | %s |\n' \
      "$level" "$b" \
      "$(field "$all" medianFrameMs)" "$(field "$all" p99FrameMs)" \
      "$(field "$two" medianFrameMs)" "$(field "$two" p99FrameMs)" \
      "$(field "$one" medianFrameMs)" "$(field "$one" p99FrameMs)" \
      "$(field "$all" trianglesPerFrame)" "$(field "$all" drawCallsPerFrame)" \
      "$(field "$all" objectsDrawnPerFrame)" "$(field "$all" raceLoadSeconds)" \
      "$(field "$all" raceResidentMb)" "$load"
  done
done
