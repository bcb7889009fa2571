// The race felt on a phone: a short buzz for each ring counted, a longer one for each hard
// knock (by how hard), none with the settings' switch off, and none where nothing can buzz.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "race/CraftImpact.h"
#include "race/HurdleCont.h"
#include "race/JetSkiControls.h"
#include "race/RaceModule.h"
#include "race/RaceVibration.h"

namespace rw::test {
namespace {

constexpr float kDt = 1.f / 60.f;

// A computer: nothing to buzz with.
class Desk : public AppServicesHeadless {
 public:
  bool canVibrate() const override { return false; }
};

class RaceVibrationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRaceTypes(); }
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    HurdleContState::RingsPassed = 0;
    SceneObject* boat = engine.createObject("Boat");
    craft = boat->addComponent<JetSkiControls>();
    craft->setEnabled(false);  // the craft only carries the race's state here
    impact = boat->addComponent<CraftImpact>();
    impact->controls = craft;
    buzz = engine.createObject("Buzz")->addComponent<RaceVibration>();
    buzz->impacts = impact;
    walls = engine.createObject("Walls");
    walls->setTag("Boundary");
    wall = engine.createObject("Wall", walls);
    engine.frame(kDt);
  }
  void knock(float speed) {
    craft->speed = speed;
    impact->onPhysicsStep();  // the step runs at this speed, then the craft meets the wall
    Collision hit;
    hit.object = wall;
    impact->onCollisionBegin(hit);
    engine.frame(kDt);
  }
  void ring() {
    ++HurdleContState::RingsPassed;
    engine.frame(kDt);
  }
  std::vector<int> felt() { return engine.app().vibrations(); }

  Engine engine;
  JetSkiControls* craft = nullptr;
  CraftImpact* impact = nullptr;
  RaceVibration* buzz = nullptr;
  SceneObject* walls = nullptr;
  SceneObject* wall = nullptr;
};

TEST_F(RaceVibrationTest, ARingBuzzesShortAndAKnockByHowHardItWas) {
  ring();
  EXPECT_EQ(felt(), std::vector<int>{25});
  knock(3);  // a nudge: no knock at all
  EXPECT_EQ(felt(), std::vector<int>{25});
  knock(impact->hardSpeed);
  knock((impact->softSpeed + impact->hardSpeed) / 2);
  EXPECT_EQ(felt(), (std::vector<int>{25, 120, 80}));
  engine.frame(kDt);
  EXPECT_EQ(felt().size(), 3u) << "each ring and knock buzzes once";
}

TEST_F(RaceVibrationTest, TheSettingsSwitchStopsItAndStartsItAgain) {
  engine.prefs().setInt(prefkeys::VibrateOff, 1);
  ring();
  knock(impact->hardSpeed);
  EXPECT_TRUE(felt().empty());
  engine.prefs().setInt(prefkeys::VibrateOff, 0);
  ring();
  EXPECT_EQ(felt(), std::vector<int>{25});
}

TEST_F(RaceVibrationTest, ACountStartedAtTheGateIsNoRing) {
  // The finish gate puts the counter back to 0 at the race's start; only a rise is a ring.
  HurdleContState::RingsPassed = 0;
  engine.frame(kDt);
  EXPECT_TRUE(felt().empty());
}

TEST(RaceVibrationDesk, AComputerFeelsNothing) {
  registerRaceTypes();
  HurdleContState::RingsPassed = 0;
  Engine engine;
  engine.setApp(std::make_unique<Desk>());
  engine.createObject("Buzz")->addComponent<RaceVibration>();
  engine.frame(kDt);
  ++HurdleContState::RingsPassed;
  engine.frame(kDt);
  EXPECT_TRUE(engine.app().vibrations().empty());
}

}  // namespace
}  // namespace rw::test
