// The ten shipped courses, driven by the bot through the race scene as the game loads it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "app/EngineSetup.h"
#include "platform/core/Log.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

struct RaceResult {
  bool finished = false;
  bool failed = false;
  float timeLeft = 0;  // on the clock when the gate accepted the craft
  int rings = 0;
  double gameSeconds = 0;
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
  std::printf("| level | rings passed / quota | clock | spare | share of the clock |\n");
  std::printf("|---|---|---|---|---|\n");
  for (int level = 0; level < kCourseCount; ++level) {
    const RaceResult r = run.race(level, true);
    gameSeconds += r.gameSeconds;
    const float allowed = kCourseBaseTime + JetSkiControls::kTimeBonus[level];
    spare[level] = r.timeLeft;
    share[level] = r.timeLeft / allowed;
    // Levels numbered as the level selection shows them.
    std::printf("| %d | %d / %d | %.0f s | %.2f s | %.0f%% |%s\n", level + 1, r.rings,
                courseRingQuota(level), allowed, r.timeLeft, 100.0 * share[level],
                r.finished ? "" : " NOT finished");
    EXPECT_TRUE(r.finished) << "level " << level;
    EXPECT_GE(r.rings, courseRingQuota(level)) << "level " << level;
    EXPECT_GT(r.timeLeft, 0.f) << "level " << level;
    if (level > 0) {
      EXPECT_LT(spare[level], spare[level - 1]) << "level " << level << " leaves more seconds";
      EXPECT_LT(share[level], share[level - 1]) << "level " << level << " leaves a larger share";
    }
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
