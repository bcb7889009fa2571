// The ten shipped courses, driven by the bot through the race scene as the game loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/EngineSetup.h"
#include "platform/core/Log.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/TimeTrial.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

struct RaceResult {
  bool finished = false;
  bool failed = false;
  float timeLeft = 0;  // on the clock when the gate accepted the craft
  int rings = 0;
  double gameSeconds = 0;
  float trialTime = 0;  // the time trial's time of the run
  int medal = 0;
};

class CourseRun {
 public:
  CourseRun() {
    LogRecord::instance().setEcho(false);
    std::string error;
    EXPECT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
  }

  // Races one level; with `drive` off the craft is left idle.
  RaceResult race(int level, bool drive) {
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    RaceResult r;
    if (!engine.loadSceneNow(std::to_string(scenes::Race))) {
      ADD_FAILURE() << "the race scene did not load";
      return r;
    }
    SceneObject* boat = engine.findObject("Boat");
    auto* craft = boat ? boat->getComponent<JetSkiControls>() : nullptr;
    if (!craft) {
      ADD_FAILURE() << "no craft";
      return r;
    }
    if (drive) boat->addComponent<RaceBot>();
    const double start = engine.time().time;
    for (int frame = 0; frame < 60 * 400; ++frame) {
      // The hint cards of the first level wait for a tap each.
      const bool hinting = !craft->StartGame && level == 0;
      engine.input().feedMouseButton(0, hinting && frame % 2 == 0);
      engine.frame(kDt);
      if (craft->MissionAccomplished) {
        r.finished = true;
        break;
      }
      if (craft->GameOver) {
        r.failed = true;
        break;
      }
    }
    engine.input().feedMouseButton(0, false);
    r.timeLeft = craft->TimeLeft;
    if (auto* trial = engine.findComponent<TimeTrial>()) {
      r.trialTime = trial->LastTime;
      r.medal = trial->Medal;
    }
    r.rings = HurdleContState::Temp;
    r.gameSeconds = engine.time().time - start;
    return r;
  }

  Engine engine;
};

// The courses get harder in order: the time the demo driver has to spare falls from
// level to level, from a third of the clock or more on the first course (room for a crash
// or a missed line) to under a tenth on the last.
TEST(CourseBot, FinishesEveryCourseAndTheSpareTimeFallsFromLevelToLevel) {
  CourseRun run;
  double gameSeconds = 0;
  float spare[kCourseCount] = {}, share[kCourseCount] = {};
  const auto wallStart = std::chrono::steady_clock::now();
  std::printf(
      "| level | rings passed / quota | clock | spare | share of the clock | time trial |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (int level = 0; level < kCourseCount; ++level) {
    const RaceResult r = run.race(level, true);
    gameSeconds += r.gameSeconds;
    const float allowed = kCourseBaseTime + JetSkiControls::kTimeBonus[level];
    spare[level] = r.timeLeft;
    share[level] = r.timeLeft / allowed;
    // Levels numbered as the level selection shows them.
    static const char* const kMedals[] = {"no", "bronze", "silver", "gold", "wake"};
    std::printf("| %d | %d / %d | %.0f s | %.2f s | %.0f%% | %.2f s, %s |%s\n", level + 1, r.rings,
                courseRingQuota(level), allowed, r.timeLeft, 100.0 * share[level], r.trialTime,
                kMedals[std::clamp(r.medal, 0, 4)], r.finished ? "" : " NOT finished");
    EXPECT_TRUE(r.finished) << "level " << level;
    EXPECT_GE(r.rings, courseRingQuota(level)) << "level " << level;
    EXPECT_GT(r.timeLeft, 0.f) << "level " << level;
    if (level > 0) {
      EXPECT_LT(spare[level], spare[level - 1]) << "level " << level << " leaves more seconds";
      EXPECT_LT(share[level], share[level - 1]) << "level " << level << " leaves a larger share";
    }
    // The time trial times the run as the clock does, and the driver earns silver or better.
    EXPECT_NEAR(r.trialTime, allowed - r.timeLeft, 0.011f) << "level " << level;
    EXPECT_GE(r.medal, static_cast<int>(Medal::Silver))
        << "level " << level << ": " << r.trialTime << " s, silver at "
        << courseMedalTimes(level).silver << " s";
  }
  EXPECT_GE(share[0], 1.f / 3.f) << "the first course is generous";
  EXPECT_LT(share[kCourseCount - 1], 0.1f) << "the last course is tight";
  // A figure to watch, not a check: the ten races back to back against the wall clock.
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("ten courses: %.0f s of game time in %.3f s, %.0fx real time\n", gameSeconds, wall,
              gameSeconds / wall);
}

// The first course's hint cards tell the quota and the rings the course has, as the
// level button names the quota.
TEST(CourseBot, TheFirstCoursesHintNamesItsQuotaAndItsRings) {
  CourseRun run;
  MenuManagerState::CurrentLevel = 0;
  ASSERT_TRUE(run.engine.loadSceneNow(std::to_string(scenes::Race)));
  auto* craft = run.engine.findComponent<JetSkiControls>();
  ASSERT_NE(craft, nullptr);
  const std::string quota = "at least " + std::to_string(courseRingQuota(0)) + "\nof the " +
                            std::to_string(courseRings(0).size()) + " rings";
  int naming = 0;
  for (const Ref<SceneObject>& card : craft->Hints) {
    ASSERT_TRUE(card);
    Transform* text = card->transform().find("Text");
    auto* words = text ? text->object().getComponent<UiText>() : nullptr;
    ASSERT_NE(words, nullptr);
    naming += words->text.find(quota) != std::string::npos;
  }
  EXPECT_EQ(naming, 1);
}

// The fastest a craft can be over a course: from rest to top speed (0.1 a step) and then
// flat out along the legs, cutting every ring by its whole width.
float fastestLine(int level, float step) {
  constexpr float kTopSpeed = 25.1f, kRingWidth = 8.f;
  const float accelSeconds = kTopSpeed / 0.1f * step;
  const float accelDistance = kTopSpeed / 2 * accelSeconds;
  float length = 0;
  for (const CourseLeg& leg : courseFor(level)->legs) length += leg.length;
  const float cut = kRingWidth * static_cast<float>(courseRings(level).size());
  return accelSeconds + (length - accelDistance - cut) / kTopSpeed;
}

TEST(CourseBot, MedalTimesRiseFromWakeToBronzeBetweenTheFastestLineAndTheClock) {
  for (int level = 0; level < kCourseCount; ++level) {
    const MedalTimes m = courseMedalTimes(level);
    const float allowed = kCourseBaseTime + JetSkiControls::kTimeBonus[level];
    EXPECT_LT(m.wake, m.gold) << "level " << level;
    EXPECT_LT(m.gold, m.silver) << "level " << level;
    EXPECT_LT(m.silver, m.bronze) << "level " << level;
    EXPECT_LE(m.bronze, allowed) << "level " << level << ": slower than the clock allows";
    EXPECT_GT(m.wake, fastestLine(level, 0.02f)) << "level " << level << ": beyond any craft";
  }
  EXPECT_EQ(courseMedalTimes(kCourseCount).bronze, 0.f);
}

TEST(CourseBot, AnIdleCraftFailsOnTime) {
  CourseRun run;
  const RaceResult r = run.race(3, false);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(r.timeLeft, 0.f);
  const float allowed = kCourseBaseTime + JetSkiControls::kTimeBonus[3];
  EXPECT_NEAR(r.gameSeconds, 4 + allowed, 0.1) << "the lights, then the whole clock";
}

}  // namespace
}  // namespace rw::test
