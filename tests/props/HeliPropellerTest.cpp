/*
 * Checks how a turning rotor reacts when something solid enters its trigger sphere: the hull
 * starts to spin, a struck rigid body is pushed, and the engine loses power. The build helper
 * assembles hull, optional controller, rotor and blades; a strike test then places an obstacle
 * inside the sphere and calls stepUntilHit before it measures the effect. The propeller's _hit and
 * _hitForce, the controller's CurEngineForce and the hull's angular velocity carry the result from
 * step to step. Other tests cover blade turning, trigger colliders, zero power and a rotor without
 * a controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/core/TypeBuilder.h"
#include "platform/heli/HeliController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "props/HeliPropeller.h"
#include "props/PropsModule.h"
#include "tests/props/PhysicsFixture.h"

using namespace rw;
using namespace rw::test;

namespace {

// Counts what the rotor volume reports, to show the physics did see an overlap.
class OverlapCounter : public Behaviour {
 public:
  int stays = 0;
  void onTriggerStay(Collider&) override { ++stays; }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerPropsTypes();
  RW_REGISTER_TYPE(OverlapCounter, Behaviour, nullptr);
}

constexpr float kMaxPower = 1000.f;
// Inside the rotor volume (a sphere of radius 3 around the rotor hub) but clear of the hull.
constexpr Vec3 kInRotor{2.f, 2.f, 0.f};
constexpr Vec3 kFarAway{60.f, 60.f, 60.f};

class HeliPropellerTest : public PhysicsFixture {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  SceneObject* heli = nullptr;
  RigidBody* heliBody = nullptr;
  // Stays null when build is called without a controller, so such tests must not touch it.
  HeliController* controller = nullptr;
  SceneObject* rotor = nullptr;
  HeliPropeller* propeller = nullptr;
  SceneObject* blades = nullptr;

  // A weightless helicopter with its flight controls switched off, so only the rotor acts
  // on it; the main rotor hub sits 2 m above the hull.
  void build(HeliPropeller::Type type = HeliPropeller::Type::MainRotor,
             bool withController = true) {
    engine.beginBuild();
    heli = engine.createObject("Heli");
    heliBody = heli->addComponent<RigidBody>();
    heliBody->mass = 100;
    heliBody->useGravity = false;
    heliBody->drag = 0;
    // With no drag the hull keeps its spin unless something acts on it, which lets a test check
    // that the spin stays constant once a strike has faded.
    heliBody->angularDrag = 0;
    heli->addComponent<BoxCollider>()->size = {1, 1, 1};
    if (withController) {
      controller = heli->addComponent<HeliController>();
      controller->MaxEngineForce = kMaxPower;
      // Full power makes the engine fraction 1, the starting point for the power-loss and spin
      // figures below.
      controller->CurEngineForce = kMaxPower;
      controller->setEnabled(false);
    }
    rotor = engine.createObject("Rotor", heli);
    rotor->transform().setLocalPosition({0, 2, 0});
    auto* volume = rotor->addComponent<SphereCollider>();
    volume->radius = 3;
    // A solid sphere would shove obstacles out; as a trigger it only reports what is inside.
    volume->isTrigger = true;
    propeller = rotor->addComponent<HeliPropeller>();
    propeller->RotorType = type;
    blades = engine.createObject("Blades", rotor);
    propeller->HeliBlades = blades;
    engine.endBuild();
  }

  SceneObject* staticBlock(Vec3 at) {
    SceneObject* o = engine.createObject("Block");
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    return o;
  }

  // Steps until the rotor reports a solid body inside; false if it never does.
  bool stepUntilHit(int limit = 10) {
    // _hit is tested before each step, so the loop stops right after the contact step and a
    // caller's next step is the first one after contact.
    for (int i = 0; i < limit && !propeller->_hit; ++i) step();
    return propeller->_hit;
  }
  float spinY() const { return heliBody->angularVelocity().y; }
};

struct StrikeCase {
  const char* label;
  std::optional<float> mass;  // none: static scenery without a rigid body
  float hitForce;             // _hitForce right after a contact step
  bool spins;
};

class StrikeByBody : public HeliPropellerTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeByBody, SetsTheSpinStrengthPushesTheBodyAndBleedsPower) {
  const StrikeCase& c = GetParam();
  build();
  RigidBody* struck = nullptr;
  if (c.mass)
    struck = ball("Struck", kInRotor, *c.mass, 0.25f);
  else
    staticBlock(kInRotor);
  ASSERT_TRUE(stepUntilHit());
  EXPECT_FLOAT_EQ(propeller->_hitForce, c.hitForce);
  EXPECT_TRUE(controller->HeliBladesHitting);

  if (struck) {
    // Each contact step pushes with 100 N sideways (against the rotor's right axis) and
    // 100 N up for one 0.02 s step: 2 N·s of impulse per axis.
    const Vec3 before = struck->velocity();
    // Velocity is sampled after the contact step so that exactly one push is measured: for the 2
    // kg body that is 1 m/s on each pushed axis, for 50 kg it is 0.04 m/s.
    step();
    const Vec3 change = struck->velocity() - before;
    EXPECT_NEAR(change.x, -2.f / *c.mass, 1e-3f);
    EXPECT_NEAR(change.y, 2.f / *c.mass, 1e-3f);
    EXPECT_NEAR(change.z, 0.f, 1e-3f);
  }
  step(3);
  if (c.spins)
    EXPECT_LT(spinY(), -0.05f);
  else
    EXPECT_NEAR(spinY(), 0.f, 1e-5f);
  // Power drops even for the 50 kg body, whose strike strength of 0 gives no spin.
  EXPECT_LT(controller->CurEngineForce, kMaxPower);
}

INSTANTIATE_TEST_SUITE_P(Strikes, StrikeByBody,
                         ::testing::Values(StrikeCase{"Static", std::nullopt, 10.f, true},
                                           StrikeCase{"Light", 2.f, 2.f, true},
                                           StrikeCase{"Heavy", 50.f, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HeliPropellerTest, StaticStrikeDrivesSpinTowardMinusTenThenDecaysOverAboutOnePointSeven) {
  build();
  SceneObject* block = staticBlock(kInRotor);
  ASSERT_TRUE(stepUntilHit());
  step();
  // The first pull, at full power: a fiftieth of the way from rest to -10.
  EXPECT_NEAR(spinY(), -0.2f, 1e-3f);
  float previous = spinY();
  for (int i = 0; i < 200; ++i) {
    step();
    // The target eases from -10 to about -7.4 as power is lost, but the spin is still well short
    // of it by then, so it keeps falling instead of turning back.
    ASSERT_LE(spinY(), previous + 1e-5f) << "spin must keep building at step " << i;
    previous = spinY();
  }
  // The strike has bled the power to three quarters, so the target is -10 times that.
  const float target = -10.f * controller->engineFraction();
  // At the 0.012 per step checked in SustainedStrike, a start from 1 ends at 0.748 after 21 steps,
  // not at 0.74, so the tolerance has to reach just past 0.75.
  EXPECT_NEAR(controller->engineFraction(), 0.74f, 0.011f);
  EXPECT_NEAR(spinY(), target, 0.25f);

  block->transform().setPosition(kFarAway);
  step();
  EXPECT_FALSE(propeller->_hit);
  EXPECT_FALSE(controller->HeliBladesHitting);
  EXPECT_GT(propeller->_hitForce, 9.f);
  const float spinAtExit = spinY();

  // Starts at 1 to include the step that ended the overlap. The cap of 200 keeps a strike that
  // never fades from hanging the test.
  int decaySteps = 1;
  while (propeller->_hitForce > 0.f && decaySteps < 200) {
    step();
    ++decaySteps;
  }
  // 10 / 6 s ≈ 1.67 s of 0.02 s steps.
  EXPECT_NEAR(decaySteps * kStep, 10.f / 6.f, 0.05f);
  const float settled = spinY();
  EXPECT_GT(settled, spinAtExit + 2.f) << "the spin eases as the strike fades";
  step(20);
  EXPECT_NEAR(spinY(), settled, 1e-4f) << "no spin is applied once the strike has faded";
}

TEST_F(HeliPropellerTest, TriggerCollidersInsideTheRotorAreIgnored) {
  build();
  auto* counter = rotor->addComponent<OverlapCounter>();
  RigidBody* ghost = ball("Ghost", kInRotor, 2.f, 0.25f);
  // Made a trigger before the first step, so the rotor never meets it as a solid.
  ghost->object().getComponent<SphereCollider>()->isTrigger = true;
  step(5);
  ASSERT_GT(counter->stays, 0)
      << "the physics must report the overlap for this test to mean anything";
  EXPECT_FALSE(propeller->_hit);
  EXPECT_FLOAT_EQ(propeller->_hitForce, 0.f);
  EXPECT_FALSE(controller->HeliBladesHitting);
  EXPECT_FLOAT_EQ(controller->CurEngineForce, kMaxPower);
  EXPECT_NEAR(ghost->velocity().length(), 0.f, 1e-6f);
  EXPECT_NEAR(spinY(), 0.f, 1e-6f);
}

// With the flight controls off, and with them flying and the engine on (spooling up).
class SustainedStrike : public HeliPropellerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SustainedStrike, BleedsPowerFromPointEightToPointSevenFourInFiveSteps) {
  build();
  // Both parameters expect the same figures, so a running engine must not win power back while the
  // strike lasts.
  if (GetParam()) {
    controller->setEnabled(true);
    controller->EngineOn = true;
  }
  staticBlock(kInRotor);
  ASSERT_TRUE(stepUntilHit());
  // Set after contact so that the loss from the contact step is not counted. From 800 the loss is
  // 12 per step: 788, 776, 764, 752, 740.
  controller->CurEngineForce = 0.8f * kMaxPower;
  for (int i = 1; i <= 5; ++i) {
    step();
    EXPECT_NEAR(controller->CurEngineForce, (0.8f - 0.012f * float(i)) * kMaxPower, 0.01f)
        << "after step " << i;
  }
  // Five more contact steps cost nothing: 752 was still above three quarters and lost another 12,
  // while 740 is below and holds.
  step(5);
  EXPECT_NEAR(controller->CurEngineForce, 0.74f * kMaxPower, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(Engine, SustainedStrike, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Running" : "ControlsOff"; });

TEST_F(HeliPropellerTest, WithoutEnginePowerAStrikeAppliesNoSpin) {
  build();
  controller->CurEngineForce = 0;
  staticBlock(kInRotor);
  ASSERT_TRUE(stepUntilHit());
  step(20);
  // The strike registers at full strength, but the spin target scales with engine power: -10 times
  // 0 is 0.
  EXPECT_FLOAT_EQ(propeller->_hitForce, 10.f);
  EXPECT_NEAR(spinY(), 0.f, 1e-6f);
}

struct BladeCase {
  HeliPropeller::Type type;
  Vec3 axis;
};

class BladeTurn : public HeliPropellerTest, public ::testing::WithParamInterface<BladeCase> {};

TEST_P(BladeTurn, TwelveDegreesPerStepAboutTheRotorAxis) {
  build(GetParam().type);
  auto* blur = engine.createObject("Blur", rotor);
  auto* renderer = blur->addComponent<MeshRenderer>();
  renderer->sharedMaterial = std::make_shared<Material>("blur");
  propeller->BladesBlur = blur;
  for (int i = 1; i <= 5; ++i) {
    step();
    // At 0.02 s per step this is 600 degrees a second, reaching 60 degrees after the fifth step.
    const Quat want = Quat::angleAxis(12.f * float(i), GetParam().axis);
    EXPECT_NEAR(Quat::angle(blades->transform().localRotation(), want), 0.f, 0.01f)
        << "after step " << i;
  }
  EXPECT_FLOAT_EQ(renderer->material().color.a, 0.8f);
  EXPECT_FLOAT_EQ(renderer->material().color.r, 1.f);
  EXPECT_FLOAT_EQ(propeller->_heliEngineForceValue, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Rotors, BladeTurn,
                         ::testing::Values(BladeCase{HeliPropeller::Type::MainRotor, Vec3::up()},
                                           BladeCase{HeliPropeller::Type::TailRotor,
                                                     Vec3::forward()}),
                         [](const auto& info) {
                           return info.param.type == HeliPropeller::Type::MainRotor ? "MainRotor"
                                                                                    : "TailRotor";
                         });

TEST_F(HeliPropellerTest, RotorWithoutControllerStillTurnsAndPushesWhatItStrikes) {
  build(HeliPropeller::Type::MainRotor, /*withController=*/false);
  RigidBody* struck = ball("Struck", kInRotor, 2.f, 0.25f);
  ASSERT_TRUE(stepUntilHit());
  const Vec3 before = struck->velocity();
  step();
  // 100 N up for 0.02 s on 2 kg, the same push as with a controller.
  EXPECT_NEAR((struck->velocity() - before).y, 1.f, 1e-3f);
  // The number of steps to contact is not fixed, so the expected turn comes from the frame count.
  // With at most 11 steps it stays within 132 degrees, below the 180 past which the angle between
  // two rotations would shrink again.
  EXPECT_NEAR(Quat::angle(blades->transform().localRotation(), Quat::identity()),
              12.f * float(engine.time().frameCount), 0.05f);
  EXPECT_TRUE(logged(LogLevel::Warning, "has no HeliController"));
  EXPECT_NEAR(spinY(), 0.f, 1e-6f);
}

}  // namespace
