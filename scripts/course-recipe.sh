#!/usr/bin/env bash
# Follows docs/courses.md's steps for adding a course, on a copy of the repository, and
# shows that a course added by one row of the course table reaches the front end's level
# table, the coursegen check and the course test. The copy is a temporary folder (its
# path is printed); the repository itself is not touched.
#   scripts/course-recipe.sh            add a course, then build and test it in the copy
#   scripts/course-recipe.sh --keep     leave the copy behind to look at
set -euo pipefail
cd "$(dirname "$0")/.."
keep=0
[[ ${1:-} == --keep ]] && keep=1
jobs=${JOBS:-$(nproc)}
copy=$(mktemp -d /tmp/ringwake-course-recipe.XXXXXX)
((keep)) || trap 'rm -rf "$copy"' EXIT
echo "The copy: $copy"
git ls-files -z | xargs -0 cp --parents -t "$copy"
cd "$copy"

# Step 1: one row more. The new eleventh course runs the last course's hairpins with two
# seconds less on the clock, so it is the tightest yet, as the course test asks of a later
# course; its medal times stay between the fastest line and the clock.
python3 - <<'PY'
import re
path = "race/CourseTable.cpp"
table = open(path).read()
row = '''    // 10: the hairpins again, with two seconds less.
    {.ringQuota = 16,
     .timeBonus = 58,
     .legs = {{0, 110}, {105, 100}, {-110, 100}, {100, 100}, {115, 100}, {-105, 100}, {-110, 100},
              {105, 100}, {-115, 100}, {100, 100}, {110, 100}, {-105, 100}, {-110, 100}, {105, 100},
              {-115, 100}, {110, 100}, {20, 100}},
     .medals = {96.0f, 93.5f, 91.5f, 88.5f},
     .look = {{0.90f, 0.50f, 0.45f}, {1.00f, 0.68f, 0.50f}, 10, 190, 0.92f, 0.48f,
              "water_deep", false}},
'''
end = table.index("};\n// clang-format on")
open(path, "w").write(table[:end] + row + table[end:])
header = "race/CourseTable.h"
text = open(header).read()
count = re.search(r"constexpr int kCourseCount = (\d+);", text)
open(header, "w").write(text.replace(count.group(0),
                                     f"constexpr int kCourseCount = {int(count.group(1)) + 1};"))
PY
echo "Step 1: the row and the count:"
grep -n "constexpr int kCourseCount" race/CourseTable.h
grep -n "// 10: the hairpins again" race/CourseTable.cpp

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DRINGWAKE_WERROR=ON -DRINGWAKE_WINDOW=OFF -DRINGWAKE_BENCH=OFF >/dev/null
cmake --build build -j"$jobs" --target coursegen race_tests frontend_tests >/dev/null

# Step 2: one coursegen run writes the course's environment, its ring positions, its place
# in the race scene and its level button.
echo "Before coursegen, the check finds what the new row changes:"
if build/tools/coursegen/coursegen --check .; then
  echo "the check passed before coursegen ran: the row changed nothing" >&2
  exit 1
fi
build/tools/coursegen/coursegen .
build/tools/coursegen/coursegen --check .
echo "Step 2: coursegen wrote the files and its check passes:"
ls assets/templates/Level10.json
grep -c '"name": "Level10"' assets/scenes/frontend.json assets/scenes/race.json

# Step 3: the course test drives every course, the new one included, and the front end's
# level table carries a button for it with its quota.
echo "Step 3: the course test and the level table:"
build/tests/race/race_tests --gtest_brief=1 --gtest_filter='CourseBot.*'
build/tests/frontend/frontend_tests --gtest_brief=1 \
  --gtest_filter='FrontendSceneTest.LevelButtonsCarryTheCourseQuotaAndTheirNumber'
echo "A course added by one row is in the level table, the coursegen check and the course test."
