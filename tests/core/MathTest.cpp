#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"

using namespace rw;

namespace {
void expectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}
}  // namespace

struct EulerCase {
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

TEST(Math, EulerRotationsTurnAxesAsHandWorked) {
  const EulerCase cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right: forward becomes right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch: nose down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll: right side up
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
      // z first, then x, then y: roll 90 moves right to up, pitch 90 moves up to forward,
      // yaw 90 moves forward to right.
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    // A failure inside expectVec is reported at the helper's own lines, so the trace names the
    // rotation that caused it.
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectVec(Quat::euler(c.euler) * c.input, c.expected);
  }
}

TEST(Math, EulerAnglesReadBackInRange) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {45, 350, 5}, {0, 720, 0}};
  for (Vec3 e : cases) {
    // Inputs such as -10 or 720 must come back wrapped into [0, 360), so back may differ from e by
    // whole turns and is compared as a rotation.
    Vec3 back = Quat::euler(e).eulerAngles();
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0.f);
      EXPECT_LT(v, 360.f);
    }
    // Same rotation again.
    EXPECT_LT(Quat::angle(Quat::euler(back), Quat::euler(e)), 0.01f);
  }
  Vec3 e = Quat::euler(-10, -20, -30).eulerAngles();
  expectVec(e, {350, 340, 330}, 1e-2f);
}

// Whatever a file can give (floats up to the edge of their range) makes a unit rotation.
TEST(Math, RotationsFromExtremeFloatsStayFiniteUnits) {
  constexpr float kBig = 3.4e38f;
  const Quat quats[] = {Quat{kBig, kBig, kBig, kBig}.normalized(),
                        Quat{kBig, 0, 0, -kBig}.normalized(), Quat::euler(kBig, -kBig, kBig)};
  for (const Quat& q : quats) {
    SCOPED_TRACE(testing::Message() << q.x << "," << q.y << "," << q.z << "," << q.w);
    for (float c : {q.x, q.y, q.z, q.w}) EXPECT_TRUE(std::isfinite(c));
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.f, 1e-4f);
  }
  EXPECT_NEAR(quats[0].w, 0.5f, 1e-6f);
}

TEST(Math, InterpolationsClampTheirParameter) {
  // Without clamping, 1.5 would give 5 and the -1 below would give 0.
  EXPECT_FLOAT_EQ(lerp(2, 4, 1.5f), 4.f);
  EXPECT_FLOAT_EQ(lerp(2, 4, -1.f), 2.f);
  expectVec(Vec3::lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
  Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
  EXPECT_LT(Quat::angle(Quat::slerp(a, b, 1.5f), b), 0.01f);
  EXPECT_LT(Quat::angle(Quat::lerp(a, b, 2.f), b), 0.01f);
  EXPECT_LT(Quat::angle(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)), 0.01f);
  EXPECT_FLOAT_EQ(lerpAngle(10, 20, 1.5f), 20.f);
}

TEST(Math, AngleInterpolationTakesTheShorterArc) {
  // 350 to 10 passes through 0 (360), not back through 180.
  float mid = lerpAngle(350, 10, 0.5f);
  // 350 plus half of the 20 degree arc is 360, which repeat folds to 0.
  EXPECT_NEAR(repeat(mid, 360), 0.f, 1e-3f);
  EXPECT_NEAR(lerpAngle(350, 10, 0.25f), 355.f, 1e-3f);
  EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0.f, 1e-3f);
  // The sign gives the direction from the first angle to the second.
  EXPECT_NEAR(deltaAngle(350, 10), 20.f, 1e-4f);
  EXPECT_NEAR(deltaAngle(10, 350), -20.f, 1e-4f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  Quat q = Quat::lookRotation({1, 0, 0}, Vec3::up());
  expectVec(q * Vec3::forward(), {1, 0, 0});
  expectVec(q * Vec3::up(), {0, 1, 0});
  Quat down = Quat::lookRotation({0, -1, 1}, Vec3::up());
  expectVec(down * Vec3::forward(), Vec3{0, -1, 1}.normalized());
  // The direction drops one unit for each unit ahead, a 45 degree pitch, and positive x is nose
  // down.
  EXPECT_NEAR(down.eulerAngles().x, 45.f, 1e-3f);
  // Forward parallel to up still gives a valid rotation.
  expectVec(Quat::lookRotation({0, 1, 0}, Vec3::up()) * Vec3::forward(), {0, 1, 0});
}
