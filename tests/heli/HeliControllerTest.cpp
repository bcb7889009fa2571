/*
 * Flies one craft through the engine and its physics world and checks what HeliController makes of
 * power, collective, pedals and tilt. The base fixture builds a fresh craft for a test, and two
 * parameterised fixtures run tables of cases on it. Keys and axes go in through the engine's
 * input, time passes in frames as long as a physics step, and results are read from the transform,
 * the body and the controller's fields. A strike behaviour sits on the same craft, idle until a
 * test gives it a force.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/heli/HeliController.h"
#include "platform/heli/HeliModule.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace rw;

namespace {

// Stands in for a rotor strike: spins the craft through RotateAround every step while on,
// and keeps the spin it left, before the world step turns it further.
class StrikeSpin : public Behaviour {
 public:
  // At 0 or below the strike is off, so tests that leave it alone fly an undisturbed craft.
  float force = 0;
  Vec3 spinAfterCall{};
  void onPhysicsStep() override {
    if (force <= 0) return;
    object().getComponent<HeliController>()->RotateAround(force);
    spinAfterCall = object().getComponent<RigidBody>()->angularVelocity();
  }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  registerHeliTypes();
  RW_REGISTER_TYPE(StrikeSpin, Behaviour, nullptr);
}

constexpr float kStep = 0.02f;
// Set against the 100 kg body this is up to 20 m/s² of lift, about twice gravity, so hovering
// takes roughly half power and leaves room to climb.
constexpr float kMaxPower = 2000.f;
constexpr Vec3 kStart{0, 20, 0};

class HeliControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  Engine engine;
  // Must stay below engine: members are initialised in the order they are declared, and installing
  // physics needs a built engine.
  PhysicsWorld& world = installPhysics(engine);
  SceneObject* heli = nullptr;
  RigidBody* body = nullptr;
  HeliController* controller = nullptr;
  StrikeSpin* strike = nullptr;

  void SetUp() override {
    LogRecord::instance().clear();
    // The log outlives a test, so it is cleared to let errorsContaining count this test's errors
    // alone, and its echo stays off until TearDown.
    LogRecord::instance().setEcho(false);
    engine.time().fixedDeltaTime = kStep;
    engine.beginBuild();
    heli = engine.createObject("Heli");
    heli->transform().setPosition(kStart);
    body = heli->addComponent<RigidBody>();
    body->mass = 100;
    // With no drag of either kind, the controller has to do the braking and steadying itself, and
    // the spin sums below come out exact.
    body->drag = 0;
    body->angularDrag = 0;
    heli->addComponent<BoxCollider>()->size = {2, 1, 4};
    controller = heli->addComponent<HeliController>();
    controller->MaxEngineForce = kMaxPower;
    strike = heli->addComponent<StrikeSpin>();
    engine.endBuild();
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  // Frames are as long as the fixed step, and the count is rounded: 1 s is 50 frames, and 1 s less
  // a step is 49.
  void runSeconds(float s) { engine.runFrames(int(std::lround(s / kStep)), kStep); }
  // Skips the spool-up. The flag alone would leave the force at 0, and the craft would drop while
  // the engine gathered power.
  void enginesRunning() {
    controller->EngineOn = true;
    controller->CurEngineForce = kMaxPower;
  }
  // Takes one frame of its own with the key down. The release is fed after that frame, so the
  // controller can see it in the next one.
  void tap(Key k) {
    engine.input().feedKey(k, true);
    engine.frame(kStep);
    engine.input().feedKey(k, false);
  }
  static int errorsContaining(const std::string& part) {
    int n = 0;
    for (const auto& e : LogRecord::instance().entries())
      if (e.level == LogLevel::Error && e.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(HeliControllerTest, SpaceSpoolsTheEngineUpAQuarterOfFullPowerPerSecondAndBackDown) {
  tap(Key::Space);
  EXPECT_TRUE(controller->EngineOn);
  // The tap's frame already spooled once, so 49 more make the full second: a quarter of 2000 is
  // 500.
  runSeconds(1.f - kStep);
  EXPECT_NEAR(controller->CurEngineForce, 0.25f * kMaxPower, 1.f);
  // Four more seconds at a quarter each would pass full power, so this also checks that the force
  // stops at the maximum.
  runSeconds(4.f);
  EXPECT_FLOAT_EQ(controller->CurEngineForce, kMaxPower);
  tap(Key::Space);
  EXPECT_FALSE(controller->EngineOn);
  runSeconds(2.f - kStep);
  EXPECT_NEAR(controller->CurEngineForce, 0.5f * kMaxPower, 1.f);
}

TEST_F(HeliControllerTest, WithNoInputItHoversLevelAndHoldsItsHeading) {
  enginesRunning();
  runSeconds(3.f);
  const Transform& t = heli->transform();
  EXPECT_NEAR(t.position().y, kStart.y, 0.3f);
  EXPECT_NEAR(body->velocity().length(), 0.f, 0.1f);
  // An up vector with y above 0.999 is within about 2.6 degrees of level.
  EXPECT_GT(t.up().y, 0.999f);
  EXPECT_NEAR(body->angularVelocity().length(), 0.f, 0.01f);
}

TEST_F(HeliControllerTest, SpoolsUpAndDownAtRatesOfTheirOwn) {
  controller->SpoolRate = 2.f;
  controller->SpoolDownRate = 0.5f;
  tap(Key::Space);
  // With the tap's frame this is 15 steps of 0.02 s at 2 per second, or 0.6 of full power; the 0.2
  // s that follow add the last 0.4.
  runSeconds(0.3f - kStep);
  EXPECT_NEAR(controller->CurEngineForce, 0.6f * kMaxPower, 1.f);
  runSeconds(0.2f);
  EXPECT_FLOAT_EQ(controller->CurEngineForce, kMaxPower);
  tap(Key::Space);
  runSeconds(1.f - kStep);
  EXPECT_NEAR(controller->CurEngineForce, 0.5f * kMaxPower, 1.f);
}

TEST_F(HeliControllerTest, PushingTheCollectiveStartsAStoppedEngineHoldingItDoesNotRestartOne) {
  engine.input().feedKey(Key::W, true);
  engine.frame(kStep);
  EXPECT_TRUE(controller->EngineOn);
  // W stays down through this tap and the second after it, so a controller that read the held key
  // instead of the push would start the engine again.
  tap(Key::Space);
  runSeconds(1.f);
  EXPECT_FALSE(controller->EngineOn) << "Space stops it under a held climb";
  engine.input().feedKey(Key::W, false);
  // Lets the controller see the collective at rest before S goes down, so the descent is judged by
  // itself.
  engine.frame(kStep);
  engine.input().feedKey(Key::S, true);
  runSeconds(0.5f);
  EXPECT_FALSE(controller->EngineOn) << "descending does not start it";
  engine.input().feedKey(Key::S, false);
  // W was seen up in the meantime, which makes this a new push, and a new push starts the engine.
  engine.input().feedKey(Key::W, true);
  engine.frame(kStep);
  EXPECT_TRUE(controller->EngineOn);
}

struct HoldCase {
  const char* label;
  Key key;
  float brakeAtMost;  // metres the craft may run past the height it was let go at
};

class HeightHold : public HeliControllerTest, public ::testing::WithParamInterface<HoldCase> {};

// At full climb or descent the craft cannot stop dead: climbing, it brakes with the rotor
// idle (gravity alone, 6^2 / (2 g) = 1.8 m); descending, with full thrust. Then it settles
// back to where the collective was let go and stays there.
TEST_P(HeightHold, LettingGoOfTheCollectiveHoldsTheHeightWhereItWasLetGo) {
  const HoldCase& c = GetParam();
  enginesRunning();
  engine.input().feedKey(c.key, true);
  runSeconds(2.f);
  engine.input().feedKey(c.key, false);
  // Read before the next frame, so it is the height at the moment of release, while the craft
  // still moves at full speed.
  const float letGo = heli->transform().position().y;
  float furthest = 0;
  for (int i = 0; i < int(3.f / kStep); ++i) {
    engine.frame(kStep);
    // The distance counts on either side, so swinging back too far fails as surely as running on.
    furthest = std::max(furthest, std::fabs(heli->transform().position().y - letGo));
  }
  EXPECT_LT(furthest, c.brakeAtMost);
  EXPECT_NEAR(heli->transform().position().y, letGo, 0.05f) << "back within 3 s";
  runSeconds(8.f);
  EXPECT_NEAR(heli->transform().position().y, letGo, 0.01f) << "and no drift for 8 s more";
  EXPECT_NEAR(body->velocity().y, 0.f, 0.01f);
}

// Both bounds sit just above the braking distance from 6 m/s. On the way down, full thrust less
// gravity leaves about 20 - 9.8 = 10.2 m/s², so the craft needs 36 / 20.4, about 1.8 m, much as it
// does on the way up.
INSTANTIATE_TEST_SUITE_P(Collective, HeightHold,
                         ::testing::Values(HoldCase{"AfterAClimb", Key::W, 1.9f},
                                           HoldCase{"AfterADescent", Key::S, 1.9f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HeliControllerTest, WithTheEngineOffItFalls) {
  runSeconds(1.f);
  // A free fall of 1 s reaches about 9.8 m/s, so any real lift would show.
  EXPECT_LT(body->velocity().y, -8.f);
  EXPECT_FLOAT_EQ(controller->CurEngineForce, 0.f);
}

enum class Measure { ClimbRate, YawRate, NoseHeight, RightSideHeight, SpeedX, SpeedZ };

// A case sets either a key or an axis; the one it does not use is nullopt or null and is skipped.
struct ControlCase {
  const char* label;
  std::optional<Key> key;
  const char* axis;  // a named axis pushed to +1 instead of a key
  Measure measure;
  float atLeast;  // the measured value, signed, after 2 s
};

class FlightControl : public HeliControllerTest, public ::testing::WithParamInterface<ControlCase> {
 protected:
  // Speeds and spin are along world axes. That works because the craft starts unturned, with its
  // nose along +z and its right side along +x. The two heights are the y of a unit vector, the
  // sine of the tilt: 0.2 is about 11.5 degrees.
  float measure(Measure m) const {
    const Transform& t = heli->transform();
    switch (m) {
      case Measure::ClimbRate: return body->velocity().y;
      case Measure::YawRate: return body->angularVelocity().y;
      case Measure::NoseHeight: return t.forward().y;
      case Measure::RightSideHeight: return t.right().y;
      case Measure::SpeedX: return body->velocity().x;
      case Measure::SpeedZ: return body->velocity().z;
    }
    return 0;
  }
};

TEST_P(FlightControl, MovesTheCraftTheWayThePilotAsks) {
  const ControlCase& c = GetParam();
  enginesRunning();
  if (c.key) engine.input().feedKey(*c.key, true);
  if (c.axis) engine.input().overrideAxis(c.axis, 1.f);
  runSeconds(2.f);
  const float got = measure(c.measure);
  // The sign of the bound picks the direction: 4 asks for more than 4, and -4 for less than -4, so
  // moving the wrong way fails in both cases.
  if (c.atLeast > 0)
    EXPECT_GT(got, c.atLeast);
  else
    EXPECT_LT(got, c.atLeast);
}

// Tilt keys appear with two measures, since the craft must both lean and pick up speed that way.
// The named axes carry the same bounds as D and W, so an axis pushed to 1 has to do as much as the
// key.
INSTANTIATE_TEST_SUITE_P(
    Controls, FlightControl,
    ::testing::Values(
        ControlCase{"WClimbs", Key::W, nullptr, Measure::ClimbRate, 4.f},
        ControlCase{"SDescends", Key::S, nullptr, Measure::ClimbRate, -4.f},
        ControlCase{"DTurnsRight", Key::D, nullptr, Measure::YawRate, 1.2f},
        ControlCase{"ATurnsLeft", Key::A, nullptr, Measure::YawRate, -1.2f},
        ControlCase{"UpDipsTheNose", Key::Up, nullptr, Measure::NoseHeight, -0.2f},
        ControlCase{"UpFliesForward", Key::Up, nullptr, Measure::SpeedZ, 2.f},
        ControlCase{"DownRaisesTheNose", Key::Down, nullptr, Measure::NoseHeight, 0.2f},
        ControlCase{"DownFliesBack", Key::Down, nullptr, Measure::SpeedZ, -2.f},
        ControlCase{"RightRollsRight", Key::Right, nullptr, Measure::RightSideHeight, -0.2f},
        ControlCase{"RightDriftsRight", Key::Right, nullptr, Measure::SpeedX, 2.f},
        ControlCase{"LeftDriftsLeft", Key::Left, nullptr, Measure::SpeedX, -2.f},
        ControlCase{"YawAxisTurnsRight", std::nullopt, "Heli Yaw", Measure::YawRate, 1.2f},
        ControlCase{"CollectiveAxisClimbs", std::nullopt, "Heli Collective", Measure::ClimbRate,
                    4.f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HeliControllerTest, ThrustNeverExceedsTheEnginePower) {
  controller->EngineOn = true;
  // Holds the force at the 300 set below; otherwise the running engine would spool up and lift the
  // craft. 3 m/s² of lift against 9.8 of gravity leaves a sink of about 6.8 m/s after 1 s.
  controller->SpoolRate = 0;
  // 300 N cannot hold up 100 kg: even at full collective the craft sinks.
  controller->CurEngineForce = 300;
  engine.input().feedKey(Key::W, true);
  runSeconds(1.f);
  EXPECT_LT(body->velocity().y, -5.f);
}

TEST_F(HeliControllerTest, RotateAroundDrivesTheVerticalSpinByTheStepAndKeepsTheOtherAxes) {
  // Disabled so that its heading hold and spooling cannot disturb the sums; RotateAround is still
  // called on it directly.
  controller->setEnabled(false);
  body->useGravity = false;
  controller->CurEngineForce = kMaxPower / 2;
  body->setAngularVelocity({0.5f, 0, -0.25f});
  strike->force = 10;
  engine.frame(kStep);
  // A fiftieth of the way from 0 to -(1/2 × 10).
  EXPECT_NEAR(strike->spinAfterCall.y, -0.1f, 1e-5f);
  EXPECT_NEAR(strike->spinAfterCall.x, 0.5f, 1e-5f);
  EXPECT_NEAR(strike->spinAfterCall.z, -0.25f, 1e-5f);
  body->setAngularVelocity({});
  // Each step closes a fiftieth of the gap to -5, so after 300 steps 0.98^300 of it is left, about
  // 0.012, well inside the tolerance.
  runSeconds(6.f);
  EXPECT_NEAR(body->angularVelocity().y, -5.f, 0.05f);
}

TEST_F(HeliControllerTest, RotateAroundWithoutPowerDoesNothing) {
  controller->setEnabled(false);
  body->useGravity = false;
  // The force stays at its starting 0, and the spin aimed for scales with power, so a strike on a
  // dead rotor turns nothing.
  strike->force = 10;
  runSeconds(1.f);
  EXPECT_NEAR(body->angularVelocity().length(), 0.f, 1e-6f);
}

TEST_F(HeliControllerTest, AStrikeOverpowersThePedalsUntilItEnds) {
  enginesRunning();
  // At full power the strike pulls towards -10 rad/s and would reach about -6.4 in 1 s unopposed;
  // the looser bound below leaves room for the pedals' resistance.
  strike->force = 10;
  runSeconds(1.f);
  EXPECT_LT(body->angularVelocity().y, -1.5f) << "the heading hold must not cancel the spin";
  strike->force = 0;
  runSeconds(3.f);
  EXPECT_NEAR(body->angularVelocity().y, 0.f, 0.05f) << "and it takes hold again afterwards";
}

TEST_F(HeliControllerTest, ZeroMaximumPowerIsReportedOnceAndNeverDividesByZero) {
  controller->MaxEngineForce = 0;
  controller->CurEngineForce = 100;
  controller->EngineOn = true;
  // The strike runs too, so both the controller's own update and RotateAround meet the zero
  // maximum during these 50 frames.
  strike->force = 10;
  runSeconds(1.f);
  EXPECT_EQ(controller->engineFraction(), 0.f);
  EXPECT_EQ(errorsContaining("MaxEngineForce must be greater than 0"), 1);
  // The force is left as it was set, neither spooled nor clamped to the zero maximum.
  EXPECT_FLOAT_EQ(controller->CurEngineForce, 100.f);
  // A division by zero would leave an infinity or NaN in the spin or the position, and either
  // would fail isfinite.
  const Vec3 w = body->angularVelocity();
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
  EXPECT_TRUE(std::isfinite(heli->transform().position().y));
}

}  // namespace
