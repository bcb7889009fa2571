// The medals of the ten courses: each course's author run (shipped with the game) still
// reaches the author time the course table names, which sets the medals; and a newcomer's
// line (full throttle, straight at the next ring, never a brake) is no medal run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "AuthorLine.h"
#include "CourseRace.h"
#include "NaiveLine.h"
#include "TrackFile.h"
#include "race/CourseTable.h"
#include "tests/race/AuthorRuns.h"

namespace rw::test {
namespace {

using courselab::CourseRace;
using courselab::CourseRunResult;

const char* const kMedalNames[] = {"none", "bronze", "silver", "gold", "wake"};

// After each medal the next harder one is raced for, at its time; nothing once the wake
// medal is held, nor on a level with no medals.
TEST(CourseMedals, TheNextMedalIsTheOneAboveTheMedalHeldAtItsTime) {
  const int level = 3;
  const MedalTimes times = courseMedalTimes(level);
  struct Case {
    int level;
    Medal held;
    Medal next;
    float seconds;
    const char* name;
  };
  const Case cases[] = {
      {level, Medal::None, Medal::Bronze, times.bronze, "Bronze"},
      {level, Medal::Bronze, Medal::Silver, times.silver, "Silver"},
      {level, Medal::Silver, Medal::Gold, times.gold, "Gold"},
      {level, Medal::Gold, Medal::Wake, times.wake, "Wake"},
      {level, Medal::Wake, Medal::None, 0, ""},
      {kCourseCount, Medal::None, Medal::None, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " held " + medalName(c.held));
    const MedalTarget target = nextMedalTarget(c.level, c.held);
    EXPECT_EQ(target.medal, c.next);
    EXPECT_EQ(target.seconds, c.seconds);
    EXPECT_STREQ(medalName(target.medal), c.name);
  }
  EXPECT_GT(times.bronze, times.wake);
}

TEST(CourseMedals, MedalTimesAreTheAuthorTimeAndFixedSharesSlowerRoundedUpToTheTenth) {
  struct Case {
    float author;
    MedalTimes want;  // bronze, silver, gold, wake
  };
  const Case cases[] = {
      {20.f, {28.0f, 23.0f, 21.0f, 20.f}},
      {21.46f, {30.1f, 24.7f, 22.6f, 21.46f}},
      {58.78f, {82.3f, 67.6f, 61.8f, 58.78f}},
      {0.f, {}},
  };
  for (const Case& c : cases) {
    const MedalTimes got = medalTimesFor(c.author);
    for (int i = 0; i < kMedalCount; ++i)
      EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.author << " s, medal " << kMedalNames[i + 1];
  }
  for (int level = 0; level < kCourseCount; ++level)
    EXPECT_EQ(courseMedalTimes(level).wake, courseFor(level)->authorTime) << "level " << level;
}

// Each author run, raced through the craft's own input, finishes cleanly (no knock) in the
// author time to the hundredth: a course changed under its run fails here.
TEST(CourseMedals, EveryAuthorRunStillReachesItsCoursesAuthorTime) {
  CourseRace race;
  for (int level = 0; level < kCourseCount; ++level) {
    std::string error;
    auto track = authorRun(level, error);
    ASSERT_TRUE(track) << error;
    const CourseRunResult r =
        race.race(level, std::make_shared<courselab::TrackDrive>(std::move(*track)));
    EXPECT_TRUE(r.finished) << "level " << level;
    EXPECT_GE(r.rings, courseRingQuota(level)) << "level " << level;
    EXPECT_EQ(r.knocks, 0) << "level " << level;
    EXPECT_NEAR(r.time, courseFor(level)->authorTime, 0.005f) << "level " << level;
  }
}

// The newcomer's line finishes the first five courses; it earns at most silver anywhere and
// at most bronze on the last five; the time it has to spare falls from course to course, in
// seconds and as a share of the clock, to under a tenth of the clock on the last (or it does
// not finish there). Prints the courses' table beside the author runs'.
TEST(CourseMedals, TheNewcomersLineIsNoMedalRunAndItsSpareTimeFallsFromCourseToCourse) {
  CourseRace race;
  std::printf(
      "| course | author (wake) | gold | silver | bronze | newcomer's line | its medal | spare, "
      "share of the clock |\n|---|---|---|---|---|---|---|---|\n");
  float lastSpare = 1e9f, lastShare = 1e9f;
  for (int level = 0; level < kCourseCount; ++level) {
    const CourseRunResult r = race.race(level, std::make_shared<courselab::NaiveLine>());
    const MedalTimes m = courseMedalTimes(level);
    const Medal medal = r.finished ? medalFor(level, r.time) : Medal::None;
    const float share = r.timeLeft / r.clock;
    char time[32] = "fails", spare[48] = "-";
    if (r.finished) {
      std::snprintf(time, sizeof time, "%.2f s", r.time);
      std::snprintf(spare, sizeof spare, "%.2f s, %.0f %%", r.timeLeft, 100 * share);
    }
    std::printf("| %d | %.2f s | %.1f s | %.1f s | %.1f s | %s | %s | %s |\n", level + 1, m.wake,
                m.gold, m.silver, m.bronze, time, kMedalNames[static_cast<int>(medal)], spare);
    if (level < 5) {
      EXPECT_TRUE(r.finished) << "level " << level;
    }
    EXPECT_LE(static_cast<int>(medal), static_cast<int>(level < 5 ? Medal::Silver : Medal::Bronze))
        << "level " << level << ": " << r.time << " s";
    if (!r.finished) {
      EXPECT_EQ(level, kCourseCount - 1) << "only the last course may stop the line";
      continue;
    }
    EXPECT_LT(r.timeLeft, lastSpare) << "level " << level << " leaves more seconds";
    EXPECT_LT(share, lastShare) << "level " << level << " leaves a larger share";
    lastSpare = r.timeLeft;
    lastShare = share;
    if (level == 0) {
      EXPECT_GE(share, 1.f / 3.f) << "the first course is generous";
    }
    if (level == kCourseCount - 1) {
      EXPECT_LT(share, 0.1f) << "the last course is tight";
    }
  }
}

}  // namespace
}  // namespace rw::test
