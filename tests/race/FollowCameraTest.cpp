/*
 * Checks two camera followers by the pose the camera holds after whole engine frames.
 * CameraSmoothFollow closes a share of its remaining gap per step, while SmoothFollow trails the
 * target's heading at a height and distance. Each test attaches one of them to the fixture's
 * camera, sets the starting poses before the next frame, runs frames and reads the transform back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "race/CameraSmoothFollow.h"
#include "race/RaceModule.h"
#include "race/SmoothFollow.h"

namespace rw::test {
namespace {

constexpr float kStep = 0.02f;

class FollowCamera : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRaceTypes(); }
  // Must stay declared above the two objects, whose initializers call it.
  Engine engine;
  SceneObject* target = engine.createObject("Target");
  SceneObject* camera = engine.createObject("Camera");

  CameraSmoothFollow& chase() {
    auto* c = camera->addComponent<CameraSmoothFollow>();
    c->target = &target->transform();
    return *c;
  }
  SmoothFollow& follow() {
    auto* f = camera->addComponent<SmoothFollow>();
    f->target = &target->transform();
    return *f;
  }
  float cameraYaw() const { return camera->transform().eulerAngles().y; }
};

TEST_F(FollowCamera, ChaseClosesTenPercentOfThePositionGapPerStep) {
  chase();
  camera->transform().setPosition({20, 10, -30});
  // Three up and three behind a target left at the origin, facing +Z.
  const Vec3 wanted{0, 3, -3};
  for (int i = 0; i < 5; ++i) {
    const float before = Vec3::distance(camera->transform().position(), wanted);
    engine.frame(kStep);
    // The gap shrinks geometrically: about 34.3 at first, 30.9 after one step, 27.8 after two.
    EXPECT_NEAR(Vec3::distance(camera->transform().position(), wanted), before * 0.9f, 1e-3f);
  }
}

TEST_F(FollowCamera, ChaseClosesTwentyPercentOfTheAngleGapPerStep) {
  chase();
  // With no position gap the wanted look stays constant, so only the turn is measured: 40 degrees,
  // then 32, then 25.6.
  camera->transform().setPosition({0, 3, -3});  // already at its point
  const Quat look = Quat::lookRotation(Vec3{0, -3, 3}, Vec3::up());
  camera->transform().setRotation(Quat::angleAxis(40, Vec3::up()) * look);
  engine.frame(kStep);
  EXPECT_NEAR(Quat::angle(camera->transform().rotation(), look), 32.f, 0.05f);
  engine.frame(kStep);
  EXPECT_NEAR(Quat::angle(camera->transform().rotation(), look), 25.6f, 0.05f);
}

TEST_F(FollowCamera, ChaseInFrontWhenNotFollowingBehind) {
  CameraSmoothFollow& c = chase();
  c.followBehind = false;
  target->transform().setEulerAngles({0, 90, 0});  // facing +X
  // At 0.9 per step, 300 steps leave practically nothing of the starting gap.
  engine.runFrames(300, kStep);
  const Vec3 p = camera->transform().position();
  EXPECT_NEAR(p.x, 3.f, 1e-2f);
  EXPECT_NEAR(p.y, 3.f, 1e-2f);
  const Vec3 toTarget = (target->transform().position() - p).normalized();
  EXPECT_GT(Vec3::dot(camera->transform().forward(), toTarget), 0.999f) << "turned back to it";
}

TEST_F(FollowCamera, ChaseWithoutSmoothRotationFacesTheTargetAtOnce) {
  CameraSmoothFollow& c = chase();
  c.smoothRotation = false;
  camera->transform().setPosition({5, 0, 0});
  engine.frame(kStep);
  // Taken after the frame, in which the camera has also moved, to about (4.5, 0.3, -0.3). A look
  // aimed from the old position would be some 5 degrees off and miss the 0.9999 bound.
  const Vec3 toTarget =
      (target->transform().position() - camera->transform().position()).normalized();
  EXPECT_GT(Vec3::dot(camera->transform().forward(), toTarget), 0.9999f);
}

TEST_F(FollowCamera, ChaseWithoutTargetLeavesTheCamera) {
  chase().target = nullptr;
  camera->transform().setPosition({1, 2, 3});
  engine.runFrames(5, kStep);
  EXPECT_EQ(camera->transform().position(), Vec3(1, 2, 3));
}

TEST_F(FollowCamera, SmoothFollowSwingsFrom350To10ThroughZero) {
  follow();
  target->transform().setEulerAngles({0, 350, 0});
  // Ten seconds to settle at 350, so that the swing measured below starts there.
  engine.runFrames(600, 1.f / 60.f);
  ASSERT_NEAR(deltaAngle(cameraYaw(), 350), 0.f, 0.1f);
  target->transform().setEulerAngles({0, 10, 0});
  float worst = 0;
  for (int i = 0; i < 600; ++i) {
    engine.frame(1.f / 60.f);
    // Signed distance from 0: the short arc runs from -10 to 10 and never exceeds 10, whereas the
    // long way round would pass 180.
    worst = std::max(worst, std::fabs(deltaAngle(0, cameraYaw())));
  }
  EXPECT_LE(worst, 10.5f) << "the heading stays on the short arc through 0";
  EXPECT_NEAR(deltaAngle(cameraYaw(), 10), 0.f, 0.1f);
  const Vec3 p = camera->transform().position();
  EXPECT_NEAR(p.y, 5.f, 0.01f);
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 10.f, 0.01f);
}

TEST_F(FollowCamera, SmoothFollowStaysUprightWhenTheTargetRollsAndPitches) {
  follow();
  target->transform().setEulerAngles({25, 40, 30});
  engine.runFrames(300, 1.f / 60.f);
  const Transform& t = camera->transform();
  // A level right axis means no roll; the target's pitch of 25 and roll of 30 must not reach the
  // camera, only its heading of 40.
  EXPECT_NEAR(t.right().y, 0.f, 1e-4f) << "no roll";
  EXPECT_LT(t.forward().y, 0.f) << "looks down at the target";
  EXPECT_NEAR(deltaAngle(cameraYaw(), 40), 0.f, 0.1f);
}

TEST_F(FollowCamera, SmoothFollowWithoutTargetDoesNothing) {
  follow().target = nullptr;
  camera->transform().setPosition({4, 5, 6});
  camera->transform().setEulerAngles({10, 20, 30});
  const Quat r = camera->transform().rotation();
  engine.runFrames(10, 1.f / 60.f);
  EXPECT_EQ(camera->transform().position(), Vec3(4, 5, 6));
  EXPECT_EQ(camera->transform().rotation(), r);
}

}  // namespace
}  // namespace rw::test
