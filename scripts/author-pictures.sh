#!/usr/bin/env bash
# "Race the author" in the window build on the virtual display: a player whose best on the
# first course is gold (23.00 s) opens the level selection, turns the course's author switch
# on (the race does not start), starts the course and races the author's ghost. The run's
# expectations fail it if the switch starts the race or the ghost is not the author's; the
# screenshots go to docs/screenshots (author_levels_off.png, author_levels_on.png,
# author_race.png).
#   scripts/author-pictures.sh        after a build in build/
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots
work=$(mktemp -d /tmp/ringwake-author.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$PWD/$out" <<'PY'
import sys, zlib
work, out = sys.argv[1], sys.argv[2]
records = "ringwake-records 1\ncourse 0 2300\n"
records += "crc32 %08x\n" % zlib.crc32(records.encode())
open(f"{work}/prefs.records.txt", "w").write(records)
levels = "/Canvas/LevelSelectionPanel/Levels"
script = [
    {"frames": 62},
    {"prefs": {"LevelsCompleted": 1}},
    {"load": 1}, {"frames": 5},
    {"pointer": "/Canvas/MainPanel/Play", "event": "click"}, {"frames": 5},
    {"expect": f"{levels}/Level0/Author", "equals": {"active": True}},
    {"expect": f"{levels}/Level1/Author", "equals": {"active": False}},
    {"screenshot": f"{out}/author_levels_off.png"},
    {"pointer": f"{levels}/Level0/Author/Press", "event": "click"}, {"frames": 3},
    {"expect": "engine", "equals": {"sceneIndex": 1}},
    {"screenshot": f"{out}/author_levels_on.png"},
    {"pointer": f"{levels}/Level0", "event": "click"}, {"frames": 70},
    {"expect": "engine", "equals": {"sceneIndex": 2}},
] + [{"tap": "Space"}, {"frames": 3}] * 3 + [
    {"seconds": 4.6},
    {"expect": "TimeTrial:TimeTrial", "equals": {"RacingAuthor": True}},
    {"seconds": 2.5},
    {"expect": "TimeTrial:TimeTrial", "equals": {"RacingAuthor": True, "GhostActive": True}},
    {"screenshot": f"{out}/author_race.png"},
]
import json
open(f"{work}/author.jsonl", "w").write("".join(json.dumps(c) + "\n" for c in script))
PY
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
  build/ringwake --prefs "$work/prefs.txt" --script "$work/author.jsonl" >/dev/null
ls -1 "$out"/author_*.png
