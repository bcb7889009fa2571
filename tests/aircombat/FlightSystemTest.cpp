/*
 * Flies FlightSystem through whole engine frames and compares its transform, rigid body and
 * control fields with hand-worked numbers. A typical test builds a craft with plane(), sets its
 * public fields, steps with frames() and reads the result. Several tests run one frame before
 * touching control fields, so that the start work is over and cannot disturb the values they set.
 * The worked numbers assume a step of 0.02 s.
 */
#include "AirFixture.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
class FlightSystemTest : public AirFixture {
 protected:
  // The lookup is dereferenced unchecked, so pass only a craft that carries a RigidBody.
  RigidBody& body(FlightSystem* f) { return *f->object().getComponent<RigidBody>(); }
};

// Signed angle in (-180, 180] from an Euler angle in [0, 360).
float signedAngle(float a) { return a > 180.f ? a - 360.f : a; }
}  // namespace

TEST_F(FlightSystemTest, StartTakesSiblingsRotationAndMass) {
  auto* f = plane("Plane", {}, Quat::euler(0, 45, 0));
  auto* dm = f->object().addComponent<DamageManager>();
  auto* wc = f->object().addComponent<WeaponController>();
  // Set, like the two siblings above, after the component exists but before the first frame, so
  // the test passes only if start reads them that late.
  f->Mess = 12;
  frames(1);
  EXPECT_EQ(f->DamageManage.get(), dm);
  EXPECT_EQ(f->WeaponControl.get(), wc);
  EXPECT_FLOAT_EQ(body(f).mass, 12);
  EXPECT_NEAR(Quat::angle(f->mainRot, Quat::euler(0, 45, 0)), 0, 0.5f);
}

TEST_F(FlightSystemTest, AutoPilotWithoutFollowTargetFliesStraightAtSpeedPlusMoveSpeed) {
  Quat heading = Quat::euler(0, 30, 0);
  auto* f = plane("Plane", {}, heading);
  f->AutoPilot = true;
  // FollowTarget is not set in this test, so steering toward this sideways point would show as a
  // change of heading.
  f->PositionTarget = {500, 200, 0};
  frames(1);
  EXPECT_NEAR(Quat::angle(f->transform().rotation(), heading), 0, 1e-3f);
  Vec3 v = body(f).velocity();
  EXPECT_NEAR(v.length(), 60.f, 1e-3f) << "50 + 10 in the first step";
  EXPECT_NEAR(Vec3::dot(v.normalized(), heading * Vec3::forward()), 1.f, 1e-5f);
}

TEST_F(FlightSystemTest, AutoPilotBanksAndPitchesTowardTheTargetSide) {
  struct Case {
    const char* where;
    Vec3 target;
    float pitch;  // signed Euler x after one step (negative: nose up)
    float bank;   // signed Euler z after one step (negative: right wing down, banking right)
  };
  for (Case c : {Case{"ahead", {0, 0, 100}, 0, 0}, Case{"right", {100, 0, 0}, 0, -10},
                 Case{"above", {0, 100, 0}, -2, 0}}) {
    auto* f = plane(c.where);
    f->AutoPilot = true;
    f->FollowTarget = true;
    f->RotationSpeed = 0;  // isolates the bank-and-pitch step
    // Without the second assignment the smoothed follow point would still lag near the origin, and
    // one step would not show the full bank or pitch.
    f->PositionTarget = f->positionTarget = c.target;
    frames(1);
    Vec3 e = f->transform().eulerAngles();
    // A pitch of -2 is reported as 358; that is above 180, so signedAngle gives 358 - 360 = -2.
    EXPECT_NEAR(signedAngle(e.x), c.pitch, 1e-3f) << c.where;
    EXPECT_NEAR(signedAngle(e.z), c.bank, 1e-3f) << c.where;
    engine.destroyImmediate(&f->object());
  }
}

TEST_F(FlightSystemTest, FollowPointStartsAtTheOriginAndClosesAFifthOfTheGapPerStep) {
  auto* f = plane("Plane", {0, 0, -50});
  f->AutoPilot = true;
  f->FollowTarget = true;
  f->PositionTarget = {100, 0, 0};
  float gap = 100;
  for (int step = 0; step < 4; ++step) {
    frames(1);
    // The gap runs 80, 64, 51.2, 40.96, so the follow point's x should read 20, 36, 48.8, 59.04.
    gap *= 0.8f;
    EXPECT_NEAR(f->positionTarget.x, 100 - gap, 1e-3f) << "step " << step;
  }
}

TEST_F(FlightSystemTest, SpeedUpRaisesMoveSpeedOnlyForPositiveAmounts) {
  auto* f = plane();
  f->Speed = 10;  // MoveSpeed already rests at Speed, so only SpeedUp changes it
  frames(1);
  struct Case {
    float delta;
    float want;
  };
  for (Case c : {Case{-1, 10}, Case{0, 10}, Case{0.5f, 15}, Case{1, 20}}) {
    // Reset for each case, because accepted calls add up. For 0.5 the factor is 0.1, giving 10 +
    // 50 x 0.1 = 15.
    f->MoveSpeed = 10;
    f->SpeedUp(c.delta);
    EXPECT_NEAR(f->MoveSpeed, c.want, 1e-4f) << c.delta;  // Lerp(10, 60, delta * 10 * 0.02)
  }
  f->MoveSpeed = 10;
  // Called without an amount, it must act like an amount of 1.
  f->SpeedUp();
  EXPECT_NEAR(f->MoveSpeed, 20, 1e-4f);
}

TEST_F(FlightSystemTest, SimpleControlLiftsThePitchLimitToTheRollLimitForGood) {
  auto* f = plane();
  frames(1);
  f->SimpleControl = true;
  f->AxisControl({0, 5});
  EXPECT_EQ(f->LimitAxisControl, (Vec2{2, 2}));
  EXPECT_NEAR(f->pitch, 0.08f, 1e-5f) << "Lerp(0, clamp(5, -2, 2) x SpeedPitch 2, 0.02)";
  // Steering again with the switch off shows that the raised limit is not put back.
  f->SimpleControl = false;
  f->AxisControl({0, 5});
  EXPECT_EQ(f->LimitAxisControl, (Vec2{2, 2}));
}

TEST_F(FlightSystemTest, PinnedAnglesAreDrawnToOneDegree) {
  auto* f = plane("Plane", {}, Quat::euler(20, 30, 40));
  f->SimpleControl = true;
  f->FixedX = true;
  f->FixedZ = true;
  // The body approaches the pinned angles step by step from 20 and 40 degrees, so it needs many
  // frames to come within the tolerance.
  frames(400);
  Vec3 e = f->transform().eulerAngles();
  EXPECT_NEAR(e.x, 1, 0.05f);
  EXPECT_NEAR(e.z, 1, 0.05f);
}

TEST_F(FlightSystemTest, ManualRatesTurnTheCraftInItsOwnFrame) {
  auto* f = plane();
  f->RotationSpeed = 50;  // factor 1 at a 0.02 s step: the body takes mainRot at once
  frames(1);
  // Set after the start frame, so exactly one step is flown with these rates and z should read
  // 357, or -3 when signed.
  f->yaw = 0;
  f->pitch = 0;
  f->roll = 3;  // degrees per step, banking right
  frames(1);
  EXPECT_NEAR(signedAngle(f->transform().eulerAngles().z), -3, 1e-3f);
}

TEST_F(FlightSystemTest, DirectVelocityWipesACollisionKickAtTheNextStep) {
  auto* f = plane();
  frames(1);
  // Stands in for a collision between two steps; the next step has to replace the velocity, as
  // adding to it would leave y near 40.
  body(f).setVelocity({0, 40, 0});
  frames(1);
  EXPECT_NEAR(body(f).velocity().y, 0, 1e-4f);
}

TEST_F(FlightSystemTest, NothingChangesWhilePaused) {
  auto* f = plane();
  f->AutoPilot = true;
  frames(1);
  Vec3 at = f->transform().position();
  float move = f->MoveSpeed;
  engine.setTimeScale(0);
  frames(10);
  // Direct calls from outside the frame loop must be without effect too while the time scale is 0.
  f->SpeedUp(1);
  f->TurnControl(1);
  EXPECT_EQ(f->transform().position(), at);
  EXPECT_FLOAT_EQ(f->MoveSpeed, move);
  EXPECT_FLOAT_EQ(f->yaw, 0);
  engine.setTimeScale(1);
}

TEST_F(FlightSystemTest, NoBodyMeansNoFlight) {
  auto* o = engine.createObject("Glider");
  auto* f = o->addComponent<FlightSystem>();
  // With the autopilot on a craft would normally move off, so staying at the origin is down to the
  // absent body.
  f->AutoPilot = true;
  frames(5);
  EXPECT_EQ(o->transform().position(), Vec3{});
}
