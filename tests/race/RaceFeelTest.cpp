// The race's looks around the driving, on the real physics world: the craft's look rides
// the swell and leans into turns, it throws spray, a knock splashes, shakes the picture
// and is counted for its thump, buoys splash and rock, the next ring glows. None of it
// may change what the race reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/EngineSetup.h"
#include "platform/input/Input.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WaterSwell.h"
#include "race/BuoySplash.h"
#include "race/CameraShake.h"
#include "race/CraftImpact.h"
#include "race/CraftRide.h"
#include "race/CraftSpray.h"
#include "race/HurdleCont.h"
#include "race/RingGlow.h"
#include "race/WaterSpray.h"
#include "tests/race/CraftFixture.h"

namespace rw::test {
namespace {

// Turns an angle read as 0 to 360 into one around zero, so 350 becomes -10 and a lean to either
// side can be compared by its sign.
float signedDegrees(float d) { return deltaAngle(0, d); }

// The craft of CraftFixture with the looks of the race scene: a Ride layer under its
// model carrying the meshes' place, spray, the answer to knocks and a camera that shakes.
class Feel : public CraftFixture {
 protected:
  // The base fixture goes first, since it makes the engine, craft, boat and camera used here. Ride
  // hangs under the model, so it inherits the race's roll and adds its own on top. The tail and
  // the knocks share one pool of 64 drops, so a count of flying drops covers both.
  void SetUp() override {
    CraftFixture::SetUp();
    SceneObject* ride = engine.createObject("Ride", &craft->transform().child(0)->object());
    this->ride = ride->addComponent<CraftRide>();
    this->ride->controls = craft;
    SceneObject* pool = engine.createObject("Spray");
    spray = pool->addComponent<WaterSpray>();
    spray->drop = std::make_shared<Mesh>("drop");
    spray->material = std::make_shared<Material>("spray");
    spray->capacity = 64;
    auto* throws = boat->addComponent<CraftSpray>();
    throws->controls = craft;
    throws->spray = spray;
    shake = camera->addComponent<CameraShake>();
    impact = boat->addComponent<CraftImpact>();
    impact->controls = craft;
    impact->spray = spray;
    impact->shake = shake;
  }
  // Local angles: what the look adds by itself, without the roll of the race's model above it.
  float rideRoll() const { return signedDegrees(ride->transform().localEulerAngles().z); }
  float ridePitch() const { return signedDegrees(ride->transform().localEulerAngles().x); }

  CraftRide* ride = nullptr;
  WaterSpray* spray = nullptr;
  CameraShake* shake = nullptr;
  CraftImpact* impact = nullptr;
};

// The side follows the yaw rate and the amount follows the speed's size, not its sign: -400
// degrees a second at -25 still gives +28. Without speed or without turning there is no lean, and
// 28 degrees is the limit either way.
TEST(CraftRideLean, LeansIntoTheTurnByItsRateAndSpeedWithinItsLimit) {
  CraftRide r;
  struct Case {
    float yawRate, speed, atLeast, atMost;
  };
  // Right turns (positive yaw) dip the right side (negative roll); faster leans further.
  const Case cases[] = {{0, 25, 0, 0},      {75, 0, 0, 0},     {75, 25, -28, -20},
                        {-75, 25, 20, 28},  {20, 10, -10, -6}, {400, 25, -28, -28},
                        {-400, -25, 28, 28}};
  for (const Case& c : cases) {
    const float lean = r.leanFor(c.yawRate, c.speed);
    EXPECT_GE(lean, c.atLeast) << c.yawRate << " deg/s at " << c.speed;
    EXPECT_LE(lean, c.atMost) << c.yawRate << " deg/s at " << c.speed;
  }
}

// What the model already rolls towards the same side is taken off: wanted -20 over -12 adds -8,
// and over -32 adds nothing, never a correction back. A roll to the other side is not made up for,
// so -20 over 10 adds just -20.
TEST(CraftRideLean, AddsOnlyWhatTheRacesRollLacks) {
  struct Case {
    float wanted, modelRoll, added;
  };
  const Case cases[] = {{-20, 0, -20}, {-20, -32, 0}, {-20, -12, -8}, {-20, 10, -20},
                        {15, 5, 10},   {15, 30, 0},   {0, -20, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CraftRide::leanToAdd(c.wanted, c.modelRoll), c.added)
        << c.wanted << " over " << c.modelRoll;
}

// Key turns leave the race's model level, so the lean a player sees must come from the Ride layer.
// The 60 steps after the change of keys, 1.2 s, have to undo the first lean and build the opposite
// one.
TEST_F(Feel, AKeyTurnLeansTheLookWhileTheRacesModelStaysUnrolled) {
  startRace();
  craft->speed = 20;
  engine.input().feedKey(Key::D, true);
  steps(40);
  EXPECT_NEAR(signedDegrees(craft->child0->localEulerAngles().z), 0.f, 1e-3f);
  EXPECT_LT(rideRoll(), -10.f) << "the right turn dips the right side";
  engine.input().feedKey(Key::D, false);
  engine.input().feedKey(Key::A, true);
  steps(60);
  EXPECT_GT(rideRoll(), 10.f);
  engine.input().feedKey(Key::A, false);
  steps(120);
  // Asks for the lean itself instead of the roll of the layer, because the swell goes on rolling
  // that.
  EXPECT_LT(std::fabs(ride->lean()), 0.5f) << "straight again, only the swell rolls it";
}

// The counterpart of the key turn: the model's 32 degrees exceed the lean's limit of 28, so
// leanToAdd gives nothing and the 3 degrees allowed are for the swell.
TEST_F(Feel, AButtonTurnIsNotRolledTwice) {
  startRace();
  craft->speed = 20;
  craft->TurnRightDown();
  steps(40);
  EXPECT_EQ(craft->tilt, -32.f);
  // The race rolls its model 32 degrees, as far as the lean would go: the look adds little.
  EXPECT_LT(std::fabs(rideRoll()), 3.f);
}

TEST_F(Feel, TheLookRidesTheSwellAndLiftsItsNoseWithSpeed) {
  startRace();
  // Keeps the clock from ending the race during the long drive.
  craft->TimeLeft = 1000;
  std::vector<float> heights;
  float restingPitch = 0;
  // One hundred samples three steps apart cover 6 s of swell, enough for the average pitch to even
  // out. The first 21 are not compared with the water, which gives the look time to settle on it.
  for (int i = 0; i < 100; ++i) {
    steps(3);
    const Vec3 at = boat->transform().position();
    // Taken at the boat's place and the engine's present time, because the swell differs with
    // both.
    const float swell = WaterSwell::height(at.x, at.z, engine.time().time);
    heights.push_back(ride->transform().localPosition().y);
    restingPitch += ridePitch() / 100;
    if (i > 20) {
      EXPECT_NEAR(heights.back(), swell, 0.1f) << "at rest it floats on the swell";
    }
  }
  const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_GT(*hi - *lo, 0.1f) << "it bobs";
  craft->speed = 25;
  // Lets the nose come up before the average is taken, or the rise itself would be counted in.
  steps(30);
  float racingPitch = 0;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    racingPitch += ridePitch() / 100;
  }
  // On average the swell tips the nose neither way; the speed lifts it.
  EXPECT_LT(racingPitch, restingPitch - 4.f);
  EXPECT_GT(ride->transform().localPosition().y, -0.2f);
}

// The two drives share one race, so each starts by putting back place, rotation, speed and tilt.
// The inputs follow the step number, not the clock, and take in throttle, a key turn and a button
// turn, as the two kinds of turn treat the model differently.
TEST_F(Feel, NothingTheRaceReadsChangesWithTheLooks) {
  // The same drive with the looks switched off, then on: every step alike.
  struct Step {
    Vec3 position;
    Quat rotation, model;
    float speed, tilt;
  };
  auto drive = [&](bool looks) {
    for (Behaviour* b :
         std::vector<Behaviour*>{ride, spray, impact, shake, boat->getComponent<CraftSpray>()})
      b->setEnabled(looks);
    boat->transform().setPosition({0, 0, 0});
    boat->transform().setRotation(Quat::identity());
    craft->speed = 0;
    craft->tilt = 0;
    craft->TimeLeft = 1000;  // the clock stays out of it
    std::vector<Step> out;
    engine.input().feedKey(Key::W, true);
    for (int i = 0; i < 200; ++i) {
      // D is held from step 61 to 119, and the left button takes over from 120 to 169, so the
      // turns do not overlap.
      engine.input().feedKey(Key::D, i > 60 && i < 120);
      if (i == 120) craft->TurnLeftDown();
      if (i == 170) craft->TurnLeftUp();
      steps(1);
      out.push_back({boat->transform().position(), boat->transform().rotation(),
                     craft->child0->localRotation(), craft->speed, craft->tilt});
    }
    engine.input().feedKey(Key::W, false);
    engine.input().feedKey(Key::D, false);
    return out;
  };
  startRace();
  const auto plain = drive(false), dressed = drive(true);
  ASSERT_EQ(plain.size(), dressed.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_LT(Vec3::distance(plain[i].position, dressed[i].position), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_GT(std::fabs(Quat::dot(plain[i].rotation, dressed[i].rotation)), 1 - 1e-6f);
    EXPECT_GT(std::fabs(Quat::dot(plain[i].model, dressed[i].model)), 1 - 1e-6f);
    // Speed and tilt must be equal to the last bit; the position and rotations are given a small
    // tolerance.
    EXPECT_EQ(plain[i].speed, dressed[i].speed);
    EXPECT_EQ(plain[i].tilt, dressed[i].tilt);
  }
  // Guards the comparison itself: had the looks done nothing in the second drive, the two would
  // agree without proving anything.
  EXPECT_GT(spray->flying(), 0) << "the dressed drive threw spray";
}

// Speed 2 still throws nothing, so the tail starts at a threshold above a crawl. At 25, ten steps
// or 0.2 s must leave more than 10 drops in the air.
TEST_F(Feel, ARoosterTailGrowsWithSpeedAndNothingIsThrownAtRest) {
  auto* throws = boat->getComponent<CraftSpray>();
  EXPECT_EQ(throws->tailRateAt(0), 0.f);
  EXPECT_EQ(throws->tailRateAt(2), 0.f);
  EXPECT_LT(throws->tailRateAt(10), throws->tailRateAt(25));
  startRace();
  steps(30);
  EXPECT_EQ(spray->flying(), 0);
  craft->speed = 25;
  steps(10);
  EXPECT_GT(spray->flying(), 10);
}

TEST_F(Feel, AHardKnockSplashesAndShakesThePictureButNotTheCamera) {
  startRace();
  // Turned round, the craft meets at full speed the wall that stands behind the start, moving
  // about 0.5 units a step. The loop ends at the first knock, so what is read next belongs to that
  // knock.
  boat->transform().setRotation(Quat::euler(0, 180, 0));
  craft->speed = 24.8f;
  int stepsTaken = 0;
  while (impact->knocks() == 0 && stepsTaken++ < 100) steps(1);
  ASSERT_EQ(impact->knocks(), 1) << "the wall behind the craft was never hit";
  EXPECT_EQ(craft->speed, 2.f) << "the race's own answer is untouched";
  EXPECT_NEAR(impact->lastStrength(), 1.f, 1e-3f);
  EXPECT_GT(spray->flying(), 40);
  // The knock is noted during the physics step; another step lets the shake reach the camera.
  steps(1);
  auto* cam = camera->getComponent<Camera>();
  // The shake lives in drawOffset, which is added to the place the picture is drawn from. The
  // transform and view() stay still, so whatever projects through them is not shaken, and after
  // 0.6 s the offset must be exactly zero rather than merely small.
  EXPECT_GT(cam->drawOffset.length(), 0.01f);
  EXPECT_LT(Vec3::distance(cam->drawPosition() - cam->drawOffset, cam->transform().position()),
            1e-5f);
  EXPECT_LT(Vec3::distance(cam->view().position, cam->transform().position()), 1e-5f)
      << "projections keep to the transform";
  steps(30);
  EXPECT_EQ(cam->drawOffset.length(), 0.f) << "the shake dies away";
}

TEST_F(Feel, ASoftKnockIsANudge) {
  startRace();
  craft->speed = -3;  // backing gently into the wall behind
  int stepsTaken = 0;
  while (craft->speed < 0 && stepsTaken++ < 400) steps(1);
  ASSERT_EQ(craft->speed, 2.f) << "the wall was reached";
  EXPECT_EQ(impact->knocks(), 0);
  EXPECT_EQ(shake->strength(), 0.f);
}

// The buoy is a trigger, so the craft passes through and is reported without being pushed. It
// stands 8 units ahead, and 60 steps at 10 units a second cover 12. No spray is assigned to it,
// which makes it look for the scene's own.
TEST_F(Feel, ABuoyRiddenIntoSplashesAndRocksButDoesNotSlowTheCraft) {
  SceneObject* buoy = engine.createObject("Buoy");
  buoy->transform().setPosition({0, 0, 8});
  auto* trigger = buoy->addComponent<SphereCollider>();
  trigger->setTrigger(true);
  trigger->setRadius(0.8f);
  auto* splash = buoy->addComponent<BuoySplash>();
  startRace();
  craft->speed = 10;
  float before = craft->speed;
  for (int i = 0; i < 60 && splash->hits() == 0; ++i) {
    steps(1);
    EXPECT_EQ(craft->speed, before);
    before = craft->speed;
  }
  ASSERT_EQ(splash->hits(), 1);
  EXPECT_EQ(splash->spray.get(), spray) << "it found the race's spray by itself";
  EXPECT_GT(spray->flying(), 0);
  steps(5);
  EXPECT_GT(std::fabs(Quat::dot(buoy->transform().localRotation(), Quat::identity())), 0.f);
  // The dot product with the upright rotation is the cosine of half the angle between them: below
  // 0.999 means tipped by more than about 5 degrees, and above 0.99999 means back within about
  // half a degree.
  EXPECT_LT(std::fabs(Quat::dot(buoy->transform().localRotation(), Quat::identity())), 0.999f)
      << "rocked over";
  steps(200);
  EXPECT_GT(std::fabs(Quat::dot(buoy->transform().localRotation(), Quat::identity())), 0.99999f)
      << "and upright again";
}

TEST(WaterSprayTest, DropsFlyFallBackAndThePoolGivesWayToNewOnes) {
  LogRecord::instance().setEcho(false);
  app::registerGameTypes();
  Engine engine;
  auto* spray = engine.createObject("Spray")->addComponent<WaterSpray>();
  spray->drop = std::make_shared<Mesh>("drop");
  spray->material = std::make_shared<Material>("spray");
  spray->capacity = 20;
  engine.frame(1.f / 60);
  // The first frame makes the whole pool, one child for each drop of the capacity, before anything
  // is thrown.
  ASSERT_EQ(spray->object().childCount(), 20u);
  // After 20 frames, 0.33 s, the drops must still fly. After 80, 1.33 s, they must be gone
  // although their life is 2 s, so it is the water that ends them and not their age.
  spray->burst({.at = {0, 1, 0}, .velocity = {0, 3, 0}, .count = 8, .life = 2.f});
  EXPECT_EQ(spray->flying(), 8);
  engine.runFrames(20, 1.f / 60);
  EXPECT_EQ(spray->flying(), 8) << "still in the air";
  engine.runFrames(60, 1.f / 60);
  EXPECT_EQ(spray->flying(), 0) << "back in the water before their life is out";
  // Five more than the pool holds: the count stops at the capacity of 20 and the pool does not
  // grow.
  spray->burst({.at = {0, 5, 0}, .velocity = {}, .count = 25});
  EXPECT_EQ(spray->flying(), 20);
  for (Transform* c : spray->object().transform().children())
    EXPECT_NE(c->object().getComponent<MeshRenderer>()->mesh, nullptr);
}

// The arguments are full size, age and life. A drop is larger at a quarter of its life than at
// either end and is exactly 0 when its life is up; a life of 0 also gives 0 instead of a division
// by zero.
TEST(WaterSprayTest, ADropSwellsThenShrinksToNothing) {
  EXPECT_LT(WaterSpray::sizeAt(1, 0, 1), WaterSpray::sizeAt(1, 0.25f, 1));
  EXPECT_GT(WaterSpray::sizeAt(1, 0.25f, 1), WaterSpray::sizeAt(1, 0.8f, 1));
  EXPECT_EQ(WaterSpray::sizeAt(1, 1, 1), 0.f);
  EXPECT_EQ(WaterSpray::sizeAt(1, 0.5f, 0), 0.f);
}

// CheckRings is true while the ring is still to be taken, and clearing it stands in for the count.
// Glow and beacon must both be hidden by the next frame. Half a second of frames is sampled before
// that, so that the scale's smallest and largest values show the pulse.
TEST(RingGlowTest, TheRingToTakeGlowsUntilItIsCounted) {
  LogRecord::instance().setEcho(false);
  app::registerGameTypes();
  Engine engine;
  SceneObject* ring = engine.createObject("Ring");
  auto* hurdle = ring->addComponent<HurdleCont>();
  auto* glow = ring->addComponent<RingGlow>();
  glow->glow = engine.createObject("Glow", ring);
  glow->beacon = engine.createObject("Beacon", ring);
  std::vector<float> scales;
  for (int i = 0; i < 30; ++i) {
    engine.frame(1.f / 60);
    ASSERT_TRUE(glow->glow->activeSelf() && glow->beacon->activeSelf());
    scales.push_back(glow->glow->transform().localScale().x);
  }
  const auto [lo, hi] = std::minmax_element(scales.begin(), scales.end());
  EXPECT_GT(*hi - *lo, 0.05f) << "it pulses";
  hurdle->CheckRings = false;  // counted
  engine.frame(1.f / 60);
  EXPECT_FALSE(glow->glow->activeSelf());
  EXPECT_FALSE(glow->beacon->activeSelf());
}

}  // namespace
}  // namespace rw::test
