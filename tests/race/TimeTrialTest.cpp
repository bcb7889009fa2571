// The time trial on the shipped race scene: the ghost replays the recorded run where it
// went at any frame rate without touching the race, the split shows and hides, the
// complete panel shows the medal won and the next to race for, and the instant restart
// respects the quit dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "race/AuthorRun.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/TimeTrial.h"
#include "race/TrialRecords.h"

namespace rw::test {
namespace {

constexpr int kLevel = 1;

class TrialRace : public ::testing::Test {
 protected:
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    std::string error;
    ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
    MenuManagerState::CurrentLevel = kLevel;
    MenuManagerState::CurrentRings = courseRingQuota(kLevel);
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  void load() {
    ASSERT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
    craft = engine.findObject("Boat")->getComponent<JetSkiControls>();
    trial = engine.findComponent<TimeTrial>();
    ASSERT_TRUE(craft && trial);
  }

  // Runs frames of `dt` until `done` or the race is over, calling `each` after every frame.
  void runUntil(
      float dt, const std::function<bool()>& done, const std::function<void()>& each = [] {}) {
    for (int frame = 0; frame < 200 * 60 && !done(); ++frame) {
      engine.frame(dt);
      each();
      if (craft->GameOver) break;
    }
  }

  void releaseLights(float dt) {
    runUntil(dt, [&] { return craft->StartGame; });
  }

  // One whole race driven by the demo driver; the craft's position after each frame of it.
  std::vector<Vec3> drive(float dt) {
    load();
    releaseLights(dt);
    craft->object().getComponent<RaceBot>()->setEnabled(true);
    std::vector<Vec3> path;
    runUntil(
        dt, [&] { return craft->MissionAccomplished; },
        [&] { path.push_back(craft->transform().position()); });
    EXPECT_TRUE(craft->MissionAccomplished);
    return path;
  }
  // The same, as the course's first finished run: the new best.
  std::vector<Vec3> driveAndRecord(float dt) {
    std::vector<Vec3> path = drive(dt);
    EXPECT_TRUE(trial->NewRecord);
    return path;
  }

  Engine engine;
  JetSkiControls* craft = nullptr;
  TimeTrial* trial = nullptr;
};

TEST_F(TrialRace, GhostReplaysTheBestRunWhereItWentAndTouchesNothing) {
  const std::vector<Vec3> recorded = driveAndRecord(1.f / 60);
  ASSERT_GT(recorded.size(), 600u);
  load();
  engine.frame(1.f / 60);
  ASSERT_TRUE(trial->Ghost);
  EXPECT_FALSE(trial->Ghost->activeSelf()) << "hidden until the lights go out";
  releaseLights(1.f / 60);
  // The craft waits on the start line while the ghost races the whole course.
  float worst = 0;
  size_t frames = 0;
  runUntil(
      1.f / 60, [&] { return frames >= recorded.size(); },
      [&] {
        ASSERT_TRUE(trial->GhostActive) << "frame " << frames;
        worst = std::max(worst, (trial->Ghost->transform().position() - recorded[frames]).length());
        ++frames;
      });
  // The ghost glides between the physics samples; the craft moves in whole steps.
  EXPECT_LT(worst, 0.55f);
  EXPECT_EQ(HurdleContState::RingsPassed, 0) << "the ghost passed every ring without counting one";
  EXPECT_EQ(craft->count, 0);
  EXPECT_FALSE(craft->MissionAccomplished) << "nor did it finish the race";
  engine.runFrames(60, 1.f / 60);
  EXPECT_FALSE(trial->GhostActive) << "the ghost is gone once its run is over";
  EXPECT_FALSE(trial->Ghost->activeSelf());
}

TEST_F(TrialRace, GhostFollowsItsPathAtAnotherFrameRate) {
  // The best run at 60 frames a second: where the craft was after each number of steps.
  load();
  releaseLights(1.f / 60);
  craft->object().getComponent<RaceBot>()->setEnabled(true);
  std::map<uint32_t, Vec3> byStep;
  runUntil(
      1.f / 60, [&] { return craft->MissionAccomplished; },
      [&] { byStep[trial->run()->steps()] = craft->transform().position(); });
  ASSERT_TRUE(trial->NewRecord);
  load();
  // At 144 frames a second most frames run no step: the ghost stands where the best run was
  // after as many steps as the race has run, to the bit, whatever the frames.
  releaseLights(1.f / 144);
  double since = 0;
  float worst = 0;
  int compared = 0;
  runUntil(
      1.f / 144, [&] { return since > 20; },
      [&] {
        since += 1.0 / 144;
        const auto at = byStep.find(trial->run()->steps());
        if (at == byStep.end()) return;
        worst = std::max(worst, Vec3::distance(trial->Ghost->transform().position(), at->second));
        ++compared;
      });
  EXPECT_EQ(worst, 0.f);
  EXPECT_GT(compared, 20 * 144 * 9 / 10) << "the ghost compared in nearly every frame";
}

TEST_F(TrialRace, NoGhostWhenTheSettingIsOff) {
  driveAndRecord(1.f / 60);
  engine.prefs().setInt(prefkeys::GhostOff, 1);
  load();
  releaseLights(1.f / 60);
  engine.runFrames(30, 1.f / 60);
  EXPECT_FALSE(trial->Ghost);
  EXPECT_FALSE(trial->GhostActive);
  EXPECT_GT(trial->BestTime, 0.f) << "the best stays";
}

// Once a course's gold is won and "race the author" chosen for it, the race replays the
// course's author run as the ghost (its shipped ghost, made by replaying its run file):
// the ghost is where the author run was after as many steps as the race has run. The ghost
// switch is about the best's ghost and leaves the author's on; without the gold, or without
// the choice, the author's ghost is not raced (and this best has no ghost of its own).
TEST_F(TrialRace, TheAuthorsGhostRacesOnceGoldIsWonAndChosen) {
  struct Case {
    const char* what;
    float best;
    bool chosen, ghostOff, author;
  };
  const MedalTimes medals = courseMedalTimes(kLevel);
  const Case cases[] = {
      {"gold, chosen", medals.gold, true, false, true},
      {"wake, chosen, the ghost switch off", medals.wake, true, true, true},
      {"gold, not chosen", medals.gold, false, false, false},
      {"silver, chosen", medals.silver, true, false, false},
  };
  const auto author = engine.assets().find<AuthorRun>(AuthorRun::assetName(kLevel));
  ASSERT_TRUE(author) << "the shipped author run of course " << kLevel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()));
    TrialRecords records;
    records.offer(kLevel, {toHundredths(c.best), {}});
    records.save(engine.saves());
    engine.prefs().setInt(prefkeys::raceAuthor(kLevel), c.chosen ? 1 : 0);
    engine.prefs().setInt(prefkeys::GhostOff, c.ghostOff ? 1 : 0);
    load();
    releaseLights(1.f / 60);
    EXPECT_EQ(trial->RacingAuthor, c.author);
    EXPECT_EQ(static_cast<bool>(trial->Ghost), c.author);
    if (!c.author) continue;
    // The craft waits on the start line while the author's ghost races away.
    float worst = 0;
    runUntil(
        1.f / 60, [&] { return trial->run()->steps() >= 600; },
        [&] {
          const double at = trial->run()->steps() * engine.time().fixedDeltaTime;
          const Vec3 want = author->ghost.poseAt(at).position;
          worst = std::max(worst, Vec3::distance(trial->Ghost->transform().position(), want));
        });
    EXPECT_TRUE(trial->GhostActive);
    EXPECT_LT(worst, 1e-3f);
    EXPECT_GT(Vec3::distance(trial->Ghost->transform().position(), craft->transform().position()),
              100.f);
  }
}

TEST_F(TrialRace, SplitShowsForASecondAndAHalfInTheColourOfTheGap) {
  driveAndRecord(1.f / 60);
  load();
  releaseLights(1.f / 60);
  // Two seconds behind the best run at every ring.
  engine.runFrames(120, 1.f / 60);
  craft->object().getComponent<RaceBot>()->setEnabled(true);
  runUntil(1.f / 60, [&] { return HurdleContState::RingsPassed >= 1; });
  const SceneObject* shown = engine.findObject("Split");
  const UiText* split = shown->transform().child(0)->object().getComponent<UiText>();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_NEAR(trial->SplitDelta, 2.f, 0.1f);
  EXPECT_EQ(split->text[0], '+');
  EXPECT_EQ(split->color, trial->behindColor);
  engine.runFrames(85, 1.f / 60);
  EXPECT_TRUE(shown->activeSelf());
  engine.runFrames(10, 1.f / 60);
  EXPECT_FALSE(shown->activeSelf());
}

// The best the player already holds on the course before a run of the demo driver.
class TrialMedals : public TrialRace, public ::testing::WithParamInterface<Medal> {};

TEST_P(TrialMedals, TheCompletePanelShowsTheMedalWonAndTheNextToRaceFor) {
  const MedalTimes times = courseMedalTimes(kLevel);
  const Medal held = GetParam();
  float heldTime = 0;
  if (held != Medal::None) {
    heldTime = times[static_cast<int>(held) - 1];
    TrialRecords seeded;
    seeded.offer(kLevel, {toHundredths(heldTime), {}});
    seeded.save(engine.saves());
  }
  drive(1.f / 60);
  ASSERT_TRUE(craft->MissionAccomplished);
  EXPECT_EQ(trial->NewRecord, held == Medal::None || trial->LastTime < heldTime);
  const int won = static_cast<int>(medalFor(kLevel, trial->LastTime));
  const int best = std::max(won, static_cast<int>(held));
  EXPECT_EQ(trial->Medal, won);
  EXPECT_EQ(trial->BestMedal, best);

  const char* const names[] = {"none", "bronze", "silver", "gold", "wake"};
  Transform& panel = engine.findObject("CompletePanel")->transform();
  const auto spriteOf = [&](const char* name) {
    const Transform* o = panel.find(name);
    const UiImage* image = o ? o->object().getComponent<UiImage>() : nullptr;
    return image && image->sprite ? image->sprite->name() : std::string();
  };
  EXPECT_EQ(spriteOf("Medal"), std::string("medal_") + names[won]);
  const std::string next = spriteOf("NextMark");
  const UiText* nextText = panel.find("ResultNext")->object().getComponent<UiText>();
  if (best == kMedalCount) {
    EXPECT_EQ(trial->NextMedal, 0);
    EXPECT_EQ(trial->NextMedalTime, 0.f);
    EXPECT_EQ(nextText->text, "All medals won!");
    EXPECT_EQ(next, "medal_wake");
  } else {
    EXPECT_EQ(trial->NextMedal, best + 1);
    EXPECT_EQ(trial->NextMedalTime, times[best]);
    std::string name = names[best + 1];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    char want[48];
    std::snprintf(want, sizeof want, "Next: %s %.2f", name.c_str(), times[best]);
    EXPECT_EQ(nextText->text, want);
    EXPECT_EQ(next, std::string("medal_") + names[best + 1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Held, TrialMedals,
                         ::testing::Values(Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold,
                                           Medal::Wake),
                         [](const auto& info) {
                           return info.param == Medal::None
                                      ? std::string("NothingHeld")
                                      : std::string(medalName(info.param)) + "Held";
                         });

TEST_F(TrialRace, RestartKeyRestartsTheRaceExceptUnderTheQuitDialog) {
  load();
  releaseLights(1.f / 60);
  engine.runFrames(30, 1.f / 60);
  const uint64_t generation = engine.sceneGeneration();
  craft->QuitPanel->setActive(true);
  engine.input().feedKey(Key::R, true);
  engine.runFrames(3, 1.f / 60);
  engine.input().feedKey(Key::R, false);
  trial->InstantRestart();
  engine.runFrames(3, 1.f / 60);
  EXPECT_EQ(engine.sceneGeneration(), generation) << "the quit dialog is open";
  craft->QuitPanel->setActive(false);
  engine.input().feedKey(Key::R, true);
  engine.runFrames(3, 1.f / 60);
  engine.input().feedKey(Key::R, false);
  EXPECT_EQ(engine.sceneGeneration(), generation + 1);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::Race);
}

}  // namespace
}  // namespace rw::test
