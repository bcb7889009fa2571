// The race interface's cues in the race scene as the game loads it: the quota beside the
// ring counter, "GO!" as the lights go out, the clock's warning, the speed on the dial,
// the reason a race was lost, the way arrow, and the level-complete panel of the last
// course without a hole where "Next level" was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceHud.h"
#include "race/RingPointer.h"

namespace rw::test {
namespace {

// Frame counts below are sixtieths of a second: 40 frames are 0.67 s, 80 are 1.33 s and 120 are 2
// s.
constexpr float kDt = 1.f / 60.f;

// The dial shows units a second times 3.6, rounded and without a sign: 25.1 gives 90.36 and reads
// 90, while -10.2 in reverse gives 36.72 and reads 37.
TEST(RaceHudTexts, SayTheQuotaTheSpeedAndWhyTheRaceWasLost) {
  EXPECT_EQ(RaceHud::quotaText(5), "/ 5");
  struct Speed {
    float unitsPerSecond;
    const char* shown;
  };
  for (const Speed& c :
       {Speed{0, "0 km/h"}, Speed{2, "7 km/h"}, Speed{25.1f, "90 km/h"}, Speed{-10.2f, "37 km/h"}})
    EXPECT_EQ(RaceHud::speedText(c.unitsPerSecond), c.shown) << c.unitsPerSecond;
  // Time comes first: with nothing left on the clock the reason is the time, even when all 5 of 5
  // rings were taken. The rings are named when time remains.
  EXPECT_EQ(RaceHud::failureText(0, 2, 5), "Out of time");
  EXPECT_EQ(RaceHud::failureText(-0.01f, 5, 5), "Out of time");
  EXPECT_EQ(RaceHud::failureText(12.5f, 3, 5), "3 of 5 rings");
}

// Sixteen pictures stand 22.5 degrees apart and the nearest is taken, so the first change falls at
// 11.25: 11 keeps picture 0 and 12 takes picture 1. Angles wrap both ways: -12 gives 15, and 725
// is two turns and 5 degrees, so 0.
TEST(RingPointerPictures, TheArrowPictureFollowsTheDirectionInSixteenSteps) {
  struct Case {
    float degrees;
    size_t picture;
  };
  for (const Case& c : {Case{0, 0}, Case{11, 0}, Case{12, 1}, Case{90, 4}, Case{180, 8},
                        Case{-90, 12}, Case{-10, 0}, Case{-12, 15}, Case{350, 0}, Case{725, 0}})
    EXPECT_EQ(RingPointer::spriteFor(c.degrees, 16), c.picture) << c.degrees;
}

// Runs the game's own race scene, set up with the default options. A test calls race, then usually
// runUntilStart, and then changes the craft's fields by hand and runs a frame or more so that the
// interface can follow.
class RaceCues : public ::testing::Test {
 protected:
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    std::string error;
    ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
  }
  // The chosen level is static and outlives the engine, so it is cleared lest the next test
  // inherit this course.
  void TearDown() override {
    MenuManagerState::CurrentLevel = 0;
    MenuManagerState::CurrentRings = 0;
  }
  // Level and quota go in before the scene is loaded, and the closing frame lets the components
  // start and write their first texts. A second call loads a new scene, so craft is looked up
  // again and pointers taken from the scene before must not be used.
  void race(int level) {
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    ASSERT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
    craft = engine.findComponent<JetSkiControls>();
    ASSERT_NE(craft, nullptr);
    engine.frame(kDt);
  }
  // Waits for the lights for at most 600 frames, 10 s, so a start that never comes fails instead
  // of hanging.
  void runUntilStart() {
    for (int i = 0; i < 600 && !craft->StartGame; ++i) engine.frame(kDt);
    ASSERT_TRUE(craft->StartGame);
  }
  // Throws when the object or its text is missing, which gtest reports as a failure of the test.
  // That lets callers use the reference without a check.
  UiText& text(const std::string& name) {
    SceneObject* o = engine.findObject(name);
    auto* t = o ? o->getComponent<UiText>() : nullptr;
    if (!t) throw std::runtime_error("no text " + name);
    return *t;
  }
  Engine engine;
  JetSkiControls* craft = nullptr;
};

TEST_F(RaceCues, TheQuotaStandsBesideTheCountAndGoShowsAsTheLightsGoOut) {
  race(1);
  EXPECT_EQ(text("RingQuota").text, "/ 6");
  EXPECT_EQ(text("RingCounter").text, "0") << "the counter keeps to the count";
  SceneObject* go = engine.findObject("Go");
  ASSERT_NE(go, nullptr);
  EXPECT_FALSE(go->activeSelf());
  runUntilStart();
  // The craft sets StartGame during the last frame of the wait; one more gives the interface its
  // turn to show the cue.
  engine.frame(kDt);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(text("Go").text, "GO!");
  engine.runFrames(80, kDt);
  EXPECT_FALSE(go->activeSelf()) << "gone after a little over a second";
}

TEST_F(RaceCues, TheClockTurnsRedAndBeatsInItsLastSecondsAndTheDialShowsKmh) {
  race(1);
  runUntilStart();
  UiText& clock = text("Clock");
  // The clock's normal look, kept to compare with once the warning is over.
  const Color white = clock.color;
  const int size = clock.fontSize;
  craft->speed = 20;
  engine.frame(kDt);
  EXPECT_EQ(text("Speed").text, "72 km/h");
  // Just under 5 s and just after a second has begun, where the beat is at its largest. The 40
  // frames that follow bring the clock to about 4.32, late in the same second, when the swelling
  // is gone.
  craft->TimeLeft = 4.99f;
  engine.frame(kDt);
  EXPECT_GT(clock.color.r, 0.9f);
  EXPECT_LT(clock.color.g, 0.5f);
  EXPECT_GT(clock.fontSize, size) << "it swells as the second begins";
  engine.runFrames(40, kDt);
  EXPECT_LT(clock.fontSize, size + 2) << "and shrinks back before the next";
  // Time can rise again, and the warning must then undo both the colour and the size.
  craft->TimeLeft = 8;
  engine.frame(kDt);
  EXPECT_EQ(clock.color.g, white.g);
  EXPECT_EQ(clock.fontSize, size);
}

TEST_F(RaceCues, TheFailurePanelSaysOutOfTime) {
  race(2);
  runUntilStart();
  // Three frames' worth of time; the ten that follow also cover the opening of the panel.
  craft->TimeLeft = 0.05f;
  engine.runFrames(10, kDt);
  ASSERT_TRUE(engine.findObject("FailurePanel")->activeSelf());
  EXPECT_EQ(text("Reason").text, "Out of time");
}

TEST_F(RaceCues, TheFailurePanelSaysHowManyRingsOfTheQuota) {
  race(2);
  runUntilStart();
  HurdleContState::RingsPassed = 3;
  // Straight into the finish gate with three rings of seven.
  const CoursePlace gate = courseGate(2);
  // Three units short of the gate and facing through it. At 10 units a second the craft gets there
  // in about 0.3 s, well within the 60 frames allowed.
  craft->transform().setPosition(gate.position - gate.rotation() * Vec3{0, 0, 3});
  craft->transform().setRotation(gate.rotation());
  craft->speed = 10;
  for (int i = 0; i < 60 && !craft->GameOver; ++i) engine.frame(kDt);
  ASSERT_TRUE(craft->GameOver);
  engine.frame(kDt);
  EXPECT_EQ(text("Reason").text, "3 of 7 rings");
}

TEST_F(RaceCues, TheArrowStaysAwayWhileTheRingIsInPlainViewAndPointsWhenItIsBehind) {
  RenderSystem::current()->setPicturesSeen(true);  // the arrow is laid out for a player
  race(1);
  runUntilStart();
  auto* pointer = engine.findComponent<RingPointer>();
  ASSERT_NE(pointer, nullptr);
  engine.runFrames(10, kDt);
  EXPECT_EQ(pointer->view(), RingPointer::View::InView);
  EXPECT_FALSE(pointer->arrow->object().activeSelf());
  // Turned round, the ring is behind the craft and soon behind the camera too.
  craft->transform().setRotation(Quat::euler(0, 180, 0));
  // Two seconds, for the camera needs time to come round behind the turned craft.
  engine.runFrames(120, kDt);
  EXPECT_NE(pointer->view(), RingPointer::View::InView);
  EXPECT_TRUE(pointer->arrow->object().activeInHierarchy());
  EXPECT_LT(std::sin(pointer->pointingAngle() * kDeg2Rad), 0.f) << "down the screen, behind";
  // The distance is measured flat, over x and z, so the height of the ring does not count, and is
  // rounded to whole metres.
  const Vec3 ring = courseRings(1).front().position, at = craft->transform().position();
  EXPECT_EQ(pointer->distance->text,
            std::to_string(std::lround(std::hypot(ring.x - at.x, ring.z - at.z))) + " m");
}

TEST_F(RaceCues, TheLastCoursesCompletePanelClosesUpWhereNextLevelWas) {
  // Lists the panel's visible buttons with their heights, top one first. Hidden buttons are left
  // out, so the list shows what a player would see as a column.
  auto column = [&] {
    std::vector<std::pair<std::string, float>> out;
    for (Transform* c : engine.findObject("CompletePanel")->transform().children()) {
      SceneObject& o = c->object();
      if (o.getComponent<UiButton>() && o.activeSelf())
        out.push_back({o.name(), o.getComponent<UiRect>()->offset.y});
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return out;
  };
  race(8);
  craft->LevelCompleted();
  const auto full = column();
  ASSERT_EQ(full.size(), 3u);
  EXPECT_EQ(full[0].first, "NextLevel");
  // Course 8 has a next level, so its full column gives the spacing and the middle that the
  // shorter one must keep. With buttons at 100, 0 and -100, for instance, the two that remain
  // belong at 50 and -50.
  const float step = full[0].second - full[1].second;
  const float middle = (full[0].second + full[1].second + full[2].second) / 3;

  race(9);
  craft->LevelCompleted();
  // Closing the gap must start from the original places, not from where the first showing left the
  // buttons, or they would drift with each call.
  craft->LevelCompleted();  // a second showing moves nothing further
  const auto last = column();
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].first, "Restart");
  EXPECT_EQ(last[1].first, "MainMenu");
  EXPECT_FLOAT_EQ(last[0].second - last[1].second, step) << "the same spacing";
  EXPECT_FLOAT_EQ((last[0].second + last[1].second) / 2, middle) << "about the same middle";
}

}  // namespace
}  // namespace rw::test
