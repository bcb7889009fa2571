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

# Step 1: one row more. The new eleventh course is the last course again (its legs and what
# stands on them) with two seconds less on the clock, so it is the tightest yet, as the
# course test asks of a later course; its author run is the last course's, which the course
# test checks still reaches the author time the row names.
python3 - <<'PY'
import re
path = "race/CourseTable.cpp"
table = open(path).read()
rows = table.split("{.ringQuota")
last = "{.ringQuota" + rows[-1][:rows[-1].index("};\n// clang-format on")]
row = "    // 10: the last course again, with two seconds less.\n    " + re.sub(
    r"\.timeBonus = (\d+)", lambda m: f".timeBonus = {int(m.group(1)) - 2}", last)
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
grep -n "// 10: the last course again" race/CourseTable.cpp

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DRINGWAKE_WERROR=ON -DRINGWAKE_WINDOW=OFF -DRINGWAKE_BENCH=OFF >/dev/null
cmake --build build -j"$jobs" --target coursegen courselab race_tests frontend_tests >/dev/null

# Step 2: one coursegen run writes the course's environment, its ring positions, its place
# in the race scene and its level button.
echo "Before coursegen, the check finds what the new row changes:"
if build/tools/coursegen/coursegen --check .; then
  echo "the check passed before coursegen ran: the row changed nothing" >&2
  exit 1
fi
build/tools/coursegen/coursegen .
build/tools/coursegen/coursegen --check .
build/tools/courselab/courselab rerun 10 assets/author/Level9.run assets/author/Level10.run
echo "Step 2: coursegen wrote the files and its check passes:"
ls assets/templates/Level10.json
grep -c '"name": "Level10"' assets/scenes/frontend.json assets/scenes/race.json

# Step 3: the course test drives every course, the new one included, and the front end's
# level table carries a button for it with its quota.
echo "Step 3: the course test and the level table:"
build/tests/race/race_tests --gtest_brief=1 \
  --gtest_filter='CourseBot.*:CourseMedals.EveryAuthorRunStillReachesItsCoursesAuthorTime'
build/tests/frontend/frontend_tests --gtest_brief=1 \
  --gtest_filter='FrontendSceneTest.LevelButtonsCarryTheCourseQuotaAndTheirNumber'
echo "A course added by one row is in the level table, the coursegen check and the course test."
