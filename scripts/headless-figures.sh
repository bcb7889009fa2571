#!/usr/bin/env bash
# The ten courses raced headless by ten processes, as a verifier replays runs: each course
# is one `ringwake --headless --dt 0.02 --script FILE` from launch to exit, the demo driver
# racing from the lights to the gate (the script expects the gate reached, so a run that
# did not finish says so). Prints the machine, then for each build folder given (the
# first as the baseline) the wall time of the ten processes end to end, the game time they
# raced and the ratio, and each build's ratio against the first; the builds take turns
# course by course, so a busy machine slows them alike. The load average is printed before
# and after.
#   scripts/headless-figures.sh [build-folder...]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[[ ${#builds[@]} -gt 0 ]] || builds=(build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds from the load to a little past the demo driver's finish at a 0.02 s step.
finish=(30 33.5 38.5 43.5 49.5 60 80 72.5 86.5 104)
for level in 0 1 2 3 4 5 6 7 8 9; do
  {
    echo "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": $level}}"
    echo '{"load": 2}'
    echo '{"frames": 1}'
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
    echo "{\"seconds\": ${finish[$level]}}"
    echo '{"expect": "/Player/Boat:JetSkiControls", "equals": {"MissionAccomplished": true}}'
  } >"$work/level$level.jsonl"
done

now() { date +%s.%N; }
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), \
$(grep -m1 'cpu MHz' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //') MHz, $(nproc) cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
declare -A wall game exe
for b in "${builds[@]}"; do
  wall[$b]=0
  game[$b]=0
  exe[$b]=$(realpath "$b/ringwake")
done
for level in 0 1 2 3 4 5 6 7 8 9; do
  for b in "${builds[@]}"; do
    t0=$(now)
    out=$(cd "$work" && "${exe[$b]}" --headless --dt 0.02 --script "level$level.jsonl" 2>/dev/null) || {
      echo "$b: course $level did not reach the gate: $out" >&2
      exit 1
    }
    t1=$(now)
    wall[$b]=$(python3 -c "print(${wall[$b]} + $t1 - $t0)")
    # Game time: the load's frame, the taps and the race.
    game[$b]=$(python3 -c "print(${game[$b]} + ${finish[$level]} + 0.02 * (1 + (12 if $level == 0 else 0)))")
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
base=${builds[0]}
for b in "${builds[@]}"; do
  python3 -c "
w, g, w0 = ${wall[$b]}, ${game[$b]}, ${wall[$base]}
print(f'$b: {g:.1f} s of game time in {w:.3f} s: {g / w:.0f}x real time; {w0 / w:.2f}x the speed of $base')"
done
