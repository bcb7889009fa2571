/*
 * Drives the craft of CraftFixture one physics step at a time and checks the exact speed, tilt and
 * yaw that each control gives. A test usually calls startRace first, because throttle and turning
 * do nothing until StartGame is set; then it presses a button through the craft's own methods or
 * feeds keys and acceleration to the engine's input, and runs steps. The wall behind the starting
 * place matters to the tests that reverse. The numbers are the race's handling, so a change in the
 * step length or in the order of work within a step shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/PreferenceStore.h"
#include "platform/input/Input.h"
#include "tests/CaseName.h"
#include "tests/race/CraftFixture.h"

namespace rw::test {
namespace {

using Driving = CraftFixture;

// The limit is tested before the speed is raised, so the last rise may start at 25 and end near
// 25.1. At 0.1 a step that is 251 rises from rest, give or take one for float rounding; 400 steps
// leave room to see the speed hold.
TEST_F(Driving, AcceleratingStopsAtTheFirstSpeedAbove25) {
  startRace();
  craft->SpeedDown();
  float previous = craft->speed;
  int increases = 0;
  for (int i = 0; i < 400; ++i) {
    steps(1);
    if (craft->speed > previous) {
      ++increases;
      EXPECT_LE(previous, 25.f) << "rose from above 25 at step " << i;
    }
    previous = craft->speed;
  }
  EXPECT_GT(craft->speed, 25.f);
  EXPECT_LT(craft->speed, 25.1f + 1e-3f);
  EXPECT_NEAR(increases, 251, 1);
  craft->SpeedUp();
  steps(5);
  EXPECT_EQ(craft->speed, previous) << "SpeedUp releases the throttle; the speed holds";
}

// As with the throttle, the limit is tested before the change, so the speed may pass -10 by one
// step of at most 0.2. Without the half turn the craft would back into the wall, which sets its
// speed to 2.
TEST_F(Driving, ReversingStopsAtTheFirstSpeedBelowMinus10) {
  startRace();
  boat->transform().setEulerAngles({0, 180, 0});  // backs away from the wall
  craft->DecelerateDown();
  steps(120);
  EXPECT_LT(craft->speed, -10.f);
  EXPECT_GT(craft->speed, -10.2f - 1e-3f);
}

// The brake moves the speed by a whole 1 towards zero and may overshoot: 0.5 becomes -0.5, then
// 0.5 again. At exactly 0 it does nothing, so a standing craft stays put.
TEST_F(Driving, BrakeAtHalfSpeedOscillatesAroundZero) {
  startRace();
  craft->speed = 0.5f;
  craft->BrakeDown();
  steps(1);
  EXPECT_FLOAT_EQ(craft->speed, -0.5f);
  steps(1);
  EXPECT_FLOAT_EQ(craft->speed, 0.5f);
  craft->speed = 0;
  steps(3);
  EXPECT_EQ(craft->speed, 0.f);
}

// Speed is in units a second: 50 steps of 0.02 s at 10 cover 10 units, along +X because a yaw of
// 90 turns the forward axis there.
TEST_F(Driving, MoveGoesThroughTheRigidBodyAlongTheForwardAxis) {
  startRace();
  boat->transform().setEulerAngles({0, 90, 0});  // facing +X
  craft->speed = 10;
  steps(50);  // one second
  EXPECT_NEAR(boat->transform().position().x, 10.f, 0.05f);
  EXPECT_NEAR(boat->transform().position().z, 0.f, 0.05f);
}

TEST_F(Driving, BeforeTheLightsOnlyTheMoveRuns) {
  engine.frame(kStep);
  ASSERT_FALSE(craft->StartGame);
  craft->SpeedDown();
  craft->TurnRightDown();
  steps(10);
  EXPECT_EQ(craft->speed, 0.f);
  EXPECT_EQ(craft->tilt, 0.f);
  EXPECT_TRUE(craft->SpeedCheck) << "hold flags follow the buttons at all times";
}

// The yaw of +1.5 and -1.5 and the tilt of -2 and +2 cancel, but the flags do not: left ends set
// and right clear.
TEST_F(Driving, BothTurnButtonsCancelTheirYaw) {
  startRace();
  craft->TurnRightDown();
  craft->TurnLeftDown();
  const float before = yaw();
  steps(1);
  EXPECT_NEAR(deltaAngle(before, yaw()), 0.f, 1e-3f);
  EXPECT_EQ(craft->tilt, 0.f);
  EXPECT_TRUE(craft->left);
  EXPECT_FALSE(craft->right);
}

// Both loops run past the point where the tilt stops, 20 steps against 16 and 18 against 16, so
// they also prove that it stays at -32 and then at 0 instead of passing them. The yaw goes on at
// 1.5 a step at full tilt: 20 steps make 30 degrees.
TEST_F(Driving, TurnRightTiltsTo32In16StepsAndBackBy2) {
  startRace();
  craft->TurnRightDown();
  for (int k = 1; k <= 20; ++k) {
    steps(1);
    EXPECT_EQ(craft->tilt, -2.f * std::min(k, 16)) << "step " << k;
  }
  EXPECT_NEAR(deltaAngle(0, yaw()), 20 * 1.5f, 1e-2f);
  EXPECT_TRUE(craft->right);
  EXPECT_NEAR(modelRoll(), -32.f, 1e-2f) << "the model rolls by the tilt of the step before";
  craft->TurnRightUp();
  for (int k = 1; k <= 18; ++k) {
    steps(1);
    EXPECT_EQ(craft->tilt, std::min(-32.f + 2.f * k, 0.f)) << "release step " << k;
  }
  EXPECT_FALSE(craft->right);
  EXPECT_NEAR(modelRoll(), 0.f, 1e-3f);
}

// The key turns as fast as the button, 1.5 degrees a step, but its tilt does not build up: it
// reads -2 after each step instead of growing towards -32.
TEST_F(Driving, DKeyTurnsButLeavesTheModelUnrolled) {
  startRace();
  engine.input().feedKey(Key::D, true);
  for (int k = 1; k <= 10; ++k) {
    steps(1);
    EXPECT_EQ(craft->tilt, -2.f) << "step " << k;
    EXPECT_NEAR(modelRoll(), 0.f, 1e-4f) << "step " << k;
  }
  EXPECT_NEAR(deltaAngle(0, yaw()), 15.f, 1e-2f);
}

struct TiltCase {
  float x;
  float expectedX;  // after the pull towards full lock
};

class TiltSteering : public CraftFixture, public ::testing::WithParamInterface<TiltCase> {};

// The tilt is the acceleration times -25 and the yaw the acceleration times 1.5, both reached in
// one step: 0.3 gives -7.5 and 0.45 degrees. The held A key would turn the craft left if keys
// still counted.
TEST_P(TiltSteering, TiltAndYawFollowTheSidewaysAcceleration) {
  const TiltCase c = GetParam();
  setTilt(1);
  startRace();
  engine.input().feedAcceleration({c.x, 0, -1});
  engine.input().feedKey(Key::A, true);  // keys do nothing in tilt steering
  const float before = yaw();
  steps(1);
  EXPECT_NEAR(craft->tilt, c.expectedX * -25.f, 1e-4f);
  EXPECT_NEAR(deltaAngle(before, yaw()), c.expectedX * 1.5f, 1e-3f);
  EXPECT_NEAR(modelRoll(), craft->tilt, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TiltSteering,
                         ::testing::Values(TiltCase{0.3f, 0.3f},
                                           TiltCase{-0.8f, -0.8f + (-1.f + 0.8f) * (kStep / 6.f)},
                                           TiltCase{0.9f, 0.9f + (1.f - 0.9f) * (kStep / 6.f)},
                                           TiltCase{0.f, 0.f}),
                         [](const auto& info) { return "Tilt" + caseName(info.param.x); });

// At -8 the craft backs 0.16 units a step, so 100 steps reach 16 units. The loop stops at the
// first positive speed, which must be the contact's own 2.
TEST_F(Driving, BoundaryContactWhileReversingGivesPlusTwo) {
  startRace();
  craft->speed = -8;
  bool hit = false;
  for (int i = 0; i < 100 && !hit; ++i) {
    steps(1);
    hit = craft->speed > 0;
  }
  ASSERT_TRUE(hit) << "the wall behind the craft was never reported";
  EXPECT_EQ(craft->speed, 2.f);
}

TEST_F(Driving, EscapeBeforeTheLightsOpensTheQuitPanelAndStopsTime) {
  engine.frame(kStep);
  ASSERT_FALSE(craft->StartGame);
  engine.input().feedKey(Key::Escape, true);
  steps(1);
  engine.input().feedKey(Key::Escape, false);
  steps(2);
  EXPECT_TRUE(quitPanel->activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.f);
  craft->QuitNo();
  EXPECT_FALSE(quitPanel->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.f);
}

// The steering preference before and after the switch: 0 is buttons, 1 is tilt.
struct TransferCase {
  int32_t before;
  int32_t after;
};

class ControlTransfer : public CraftFixture, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(ControlTransfer, FlipsButtonsAndTiltAndKeepsOtherValues) {
  setTilt(GetParam().before);
  engine.frame(kStep);
  // Empties the record of sounds from the opening frame, so that the single call found below is
  // the button's click.
  AudioSystem::current()->takeCalls();
  craft->ControlTransfer();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::TiltCont), GetParam().after);
  auto calls = AudioSystem::current()->takeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "playOneShot");
  EXPECT_EQ(calls[0].clip, "Button");
  EXPECT_EQ(calls[0].volume, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlTransfer,
                         ::testing::Values(TransferCase{0, 1}, TransferCase{1, 0},
                                           TransferCase{7, 7}),
                         [](const auto& info) {
                           return "From" + std::to_string(info.param.before) + "To" +
                                  std::to_string(info.param.after);
                         });

// The left button stays held across the switch, yet the next step takes its tilt from the
// acceleration alone: 0.4 * -25 = -10, with nothing left of the 2 before.
TEST_F(Driving, ControlTransferChangesTheSteeringAtTheNextStep) {
  startRace();
  engine.input().feedAcceleration({0.4f, 0, -1});
  craft->TurnLeftDown();
  steps(1);
  EXPECT_EQ(craft->tilt, 2.f);  // buttons
  craft->ControlTransfer();
  steps(1);
  EXPECT_NEAR(craft->tilt, -10.f, 1e-4f);  // tilt
}

}  // namespace
}  // namespace rw::test
