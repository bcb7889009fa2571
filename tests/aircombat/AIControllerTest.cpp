/*
 * Puts an AI pilot into a chosen state by writing its fields directly, then advances the engine or
 * calls one method and checks the state, the target or the flight system's target point. Aircraft
 * speeds are zeroed, so distances and angles stay as each case laid them out. `flight` is used
 * only after a frame has run. Timed cases store the current engine time in `timestatetemp`, which
 * makes the state's clock start at that moment.
 */
#include "AirFixture.h"
#include "aircombat/AIController.h"
#include "platform/core/Random.h"

using namespace rw;
using rw::test::AirFixture;

namespace {
class AIControllerTest : public AirFixture {
 protected:
  // A pilot at the origin facing +Z hunting "Player"-tagged objects.
  AIController* pilot(Vec3 at = {}, Quat rot = Quat::identity()) {
    auto* f = plane("Enemy", at, rot);
    f->Speed = 0;
    f->MoveSpeed = 0;
    f->SpeedMax = 0;
    auto* ai = f->object().addComponent<AIController>();
    ai->TargetTag = {"Player"};
    return ai;
  }
  SceneObject* prey(Vec3 at) {
    auto* o = engine.createObject("Prey");
    o->setTag("Player");
    o->transform().setPosition(at);
    return o;
  }
  float now() const { return static_cast<float>(engine.time().time); }
};
}  // namespace

TEST_F(AIControllerTest, NoLockInThePilotsFirstFrame) {
  // A fixed seed makes the draws repeat, so the empty first frame and the later lock come out the
  // same on every run.
  Random::setSeed(3);
  auto* ai = pilot();
  ai->DistanceAttack = 0;  // nothing to fire at
  prey({0, 0, 500});
  frames(1);
  EXPECT_FALSE(ai->Target);
  EXPECT_EQ(ai->AIstate, AIState::Patrol);
  EXPECT_TRUE(ai->flight->AutoPilot);
  frames(300);  // a 19 % draw per frame locks soon after
  EXPECT_TRUE(ai->Target);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
  EXPECT_TRUE(ai->flight->FollowTarget);
}

// The moves add up: the target goes from (0, 0, 500) to (10, 0.4, 500), then to (10, 1, 500). A
// rise of 0.4 with a large sideways step still counts as Moving, while a rise of 0.6 alone counts
// as Flying.
TEST_F(AIControllerTest, TargetMotionIsStaticMovingOrFlying) {
  auto* ai = pilot();
  auto* t = prey({0, 0, 500});
  frames(1);
  ai->Target = t;
  // Starts the comparison from where the target stands, so the first case measures no movement.
  ai->targetpositionTemp = t->transform().position();
  struct Case {
    Vec3 move;
    TargetBehavior want;
  };
  for (Case c :
       {Case{{0, 0, 0}, TargetBehavior::Static}, Case{{10, 0.4f, 0}, TargetBehavior::Moving},
        Case{{0, 0.6f, 0}, TargetBehavior::Flying}}) {
    t->transform().setPosition(t->transform().position() + c.move);
    ai->TargetBehaviorCal();
    EXPECT_EQ(ai->targetHavior, c.want);
  }
}

TEST_F(AIControllerTest, ChasingATargetItCannotLineUpTurnsAwayAfterSevenOrFiveSeconds) {
  for (bool linedUpBefore : {false, true}) {
    auto* ai = pilot();
    auto* t = prey({0, 0, -200});  // behind: in range, never lined up
    frames(1);
    ai->Target = t;
    ai->AIstate = AIState::Attacking;
    ai->timestatetemp = now();
    ai->attacking = linedUpBefore;
    float wait = linedUpBefore ? 5.f : 7.f;
    // At 50 frames a second, 7 s gives 345 frames here and 355 after the next step, or 6.9 s and
    // 7.1 s. The margin keeps rounding in the summed time from deciding the result.
    frames(static_cast<int>(wait * 50) - 5);
    EXPECT_EQ(ai->AIstate, AIState::Attacking) << wait;
    frames(10);
    EXPECT_EQ(ai->AIstate, AIState::TurnPosition) << wait;
    EXPECT_FALSE(ai->attacking);
    // A leftover prey would keep the tag that the next pass's pilot hunts.
    engine.destroyImmediate(&ai->object());
    engine.destroyImmediate(t);
  }
}

TEST_F(AIControllerTest, LeavingTheLeashWhileTurningGoesIdleYetStillMovesTheTargetPoint) {
  auto* ai = pilot({0, 0, 2000});
  frames(1);
  ai->flight->Speed = 40;
  ai->AIstate = AIState::TurnPosition;
  ai->timestatetemp = now();
  ai->directionTurn = {1, 1, 0};
  ai->targetHavior = TargetBehavior::Moving;
  ai->flight->PositionTarget = {0, 0, 0};
  // Called directly so the turn is applied exactly once. With the nose along +Z the expected point
  // is (40, 20, 40).
  ai->onFrame();
  EXPECT_EQ(ai->AIstate, AIState::Idle);
  Vec3 fwd = ai->transform().forward();
  Vec3 p = ai->flight->PositionTarget;
  EXPECT_NEAR(p.x, (fwd.x + 1) * 40, 1e-3f);
  EXPECT_NEAR(p.z, fwd.z * 40, 1e-3f);
  EXPECT_NEAR(p.y, 0 + 40 * 0.5f, 1e-3f) << "the centre's height plus half of Speed";
}

// Two calls at Speed 40 add 20 each, taking the height from 100 through 120 to 140.
TEST_F(AIControllerTest, TurnClimbsByHalfOfSpeedEveryFrameAndIgnoresYForAStaticTarget) {
  auto* ai = pilot();
  frames(1);
  ai->flight->Speed = 40;
  ai->AIstate = AIState::TurnPosition;
  ai->timestatetemp = now();
  ai->directionTurn = {0, 1, 0};
  ai->flight->PositionTarget = {0, 100, 0};
  ai->onFrame();
  ai->onFrame();
  EXPECT_NEAR(ai->flight->PositionTarget.y, 140, 1e-3f);
  EXPECT_EQ(ai->directionTurn.y, 0) << "no target: Static";
}

TEST_F(AIControllerTest, BattleCentreFloorRaisesTheFlightTargetBeforeTheStateActs) {
  auto* centre = engine.createObject("Centre");
  centre->transform().setPosition({0, 250, 0});
  auto* bc = centre->addComponent<BattleCenter>();
  auto* ai = pilot();
  frames(1);
  EXPECT_EQ(ai->CenterOfBattle.get(), bc);
  // Idle leaves the height alone, as the 10 kept with the floor off shows, so the 250 comes from
  // the floor.
  ai->AIstate = AIState::Idle;
  ai->flight->PositionTarget = {0, 10, 0};
  ai->onFrame();
  EXPECT_FLOAT_EQ(ai->flight->PositionTarget.y, 250);
  bc->FixedFloor = false;
  ai->flight->PositionTarget = {0, 10, 0};
  ai->onFrame();
  EXPECT_FLOAT_EQ(ai->flight->PositionTarget.y, 10);
}

TEST_F(AIControllerTest, CloseLinedUpTargetFiresAndBreaksOff) {
  auto* ai = pilot();
  auto* gun = engine.createObject("Gun", &ai->object());
  auto* l = gun->addComponent<WeaponLauncher>();
  l->Missile = std::make_shared<CodeTemplate>("R", [](Engine& e) { return e.createObject("R"); });
  l->FireRate = 0;
  ai->object().addComponent<WeaponController>();
  ai->AttackRate = 100;
  frames(1);
  ai->flight->WeaponControl = ai->object().getComponent<WeaponController>();
  EXPECT_TRUE(ai->shootTarget({0, 0, 50}));
  EXPECT_EQ(l->Ammo, 29);
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(ai->shootTarget({0, 0, -50})) << "behind: not lined up";
  // True here means lined up, not that a round left; that is why the first call also checks the
  // ammunition.
  EXPECT_TRUE(ai->shootTarget({0, 0, 5000})) << "beyond range: speeds up";
}

TEST_F(AIControllerTest, LostTargetReturnsToPatrol) {
  auto* ai = pilot();
  auto* t = prey({0, 0, 200});
  frames(1);
  ai->Target = t;
  ai->AIstate = AIState::Attacking;
  // Nothing else carries the "Player" tag, so no replacement can be locked in the next frame.
  engine.destroyImmediate(t);
  frames(1);
  EXPECT_EQ(ai->AIstate, AIState::Patrol);
}

TEST_F(AIControllerTest, NoFlightSystemDoesNothing) {
  auto* o = engine.createObject("Pilotless");
  auto* ai = o->addComponent<AIController>();
  frames(3);
  EXPECT_EQ(ai->AIstate, AIState::Patrol);
  EXPECT_FALSE(ai->flight);
}
