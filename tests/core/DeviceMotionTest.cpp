#include <gtest/gtest.h>

#include "platform/input/DeviceMotion.h"
#include "tests/CaseName.h"

namespace rw {
namespace {

constexpr float G = kStandardGravity;

struct MotionCase {
  const char* what;
  Vec3 reading;  // devicemotion's acceleration including gravity, device axes, m/s²
  int screenAngle;
  Vec3 want;  // the engine's acceleration, screen axes, g
};

class DeviceMotionTest : public ::testing::TestWithParam<MotionCase> {};

TEST_P(DeviceMotionTest, ReadsInTheScreensAxesTheWayGravityPulls) {
  const MotionCase& c = GetParam();
  Vec3 got = accelerationFromDeviceMotion(c.reading, c.screenAngle);
  EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.what;
  EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.what;
  EXPECT_NEAR(got.z, c.want.z, 1e-5f) << c.what;
}

// A landscape phone turned 30 degrees to the right like a steering wheel: gravity pulls
// down and to the right of the screen. Its reading in m/s², along and across the device.
constexpr float kSin30 = 0.5f, kCos30 = 0.8660254f;
constexpr float kAlong = kCos30 * G, kAcross = kSin30 * G;

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceMotionTest,
    ::testing::Values(
        MotionCase{"face up on a table", {0, 0, G}, 0, {0, 0, -1}},
        MotionCase{"face up, landscape", {0, 0, G}, 90, {0, 0, -1}},
        MotionCase{"portrait, upright", {0, G, 0}, 0, {0, -1, 0}},
        MotionCase{"portrait, upside down", {0, -G, 0}, 180, {0, -1, 0}},
        MotionCase{"landscape, top to the left, upright", {G, 0, 0}, 90, {0, -1, 0}},
        MotionCase{"landscape, top to the right, upright", {-G, 0, 0}, 270, {0, -1, 0}},
        MotionCase{"landscape, top to the right, as -90", {-G, 0, 0}, -90, {0, -1, 0}},
        MotionCase{"landscape, top to the left, turned right",
                   {kAlong, kAcross, 0},
                   90,
                   {kSin30, -kCos30, 0}},
        MotionCase{"landscape, top to the right, turned right",
                   {-kAlong, -kAcross, 0},
                   270,
                   {kSin30, -kCos30, 0}},
        MotionCase{"landscape, top to the left, turned left",
                   {kAlong, -kAcross, 0},
                   90,
                   {-kSin30, -kCos30, 0}}),
    [](const auto& info) { return test::caseName(info.param.what); });

}  // namespace
}  // namespace rw
