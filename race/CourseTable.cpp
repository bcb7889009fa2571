#include "race/CourseTable.h"

#include <cmath>
#include <iterator>

namespace rw {

namespace {

// Turns grow sharper, the chains longer and the clock tighter as the levels rise: the demo
// driver finishes the first course with about 16 s of its 40 s to spare and the last with
// about 7 s of 100 (the course test checks the spare time falls from level to level). The
// first leg of each course runs from the start line to the first ring; the last leads to
// the finish gate.
//
// Medal times (bronze, silver, gold, wake) are set from the demo driver's finish on each
// course (the course test proves them): silver is the driver's time rounded up to the half
// second after the next half second; gold asks for 2 % less and the wake time for 5 % less,
// but each stays clear of the fastest line a craft can take (full speed through every ring);
// bronze is three fifths of the way from silver to the clock.
//
// The looks (sky, sun colour, sun pitch and yaw, intensity, ambient, water, fenced edge) go
// from midday lagoons on the first courses to the afternoon and a sunset on the last ones.
// clang-format off
const Course kCourses[] = {
    // 0: a short, gentle slalom to learn the buttons, with time for a crash or two.
    {.ringQuota = 4,
     .timeBonus = 0,
     .legs = {{0, 90}, {15, 95}, {-20, 95}, {20, 95}, {-15, 95}, {5, 75}},
     .medals = {34.0f, 25.0f, 24.0f, 23.5f},  // the driver 24.22 s, the clock 40 s
     .look = {{0.55f, 0.82f, 0.97f}, {1.00f, 0.97f, 0.90f}, 52, -30, 1.05f, 0.45f,
              "water", false}},
    // 1
    {.ringQuota = 6,
     .timeBonus = 5,
     .legs = {{0, 100}, {25, 100}, {-30, 100}, {30, 100}, {-25, 100}, {20, 100}, {-10, 90}},
     .medals = {39.0f, 31.0f, 29.5f, 29.0f},  // the driver 30.03 s, the clock 45 s
     .look = {{0.58f, 0.84f, 0.96f}, {1.00f, 0.96f, 0.88f}, 48, 20, 1.05f, 0.45f,
              "water", true}},
    // 2
    {.ringQuota = 7,
     .timeBonus = 7,
     .legs = {{0, 95}, {35, 95}, {-40, 95}, {30, 95}, {-40, 95}, {35, 95}, {-30, 95}, {10, 90}},
     .medals = {41.0f, 33.5f, 32.5f, 31.5f},  // the driver 32.73 s, the clock 47 s
     .look = {{0.50f, 0.80f, 0.98f}, {1.00f, 0.98f, 0.92f}, 58, -60, 1.05f, 0.45f,
              "water", false}},
    // 3
    {.ringQuota = 8,
     .timeBonus = 10,
     .legs = {{0, 95}, {45, 95}, {-50, 95}, {45, 95}, {50, 95}, {-45, 95}, {-50, 95}, {40, 95},
              {0, 95}},
     .medals = {45.0f, 37.5f, 36.5f, 35.5f},  // the driver 36.98 s, the clock 50 s
     .look = {{0.62f, 0.86f, 0.95f}, {1.00f, 0.95f, 0.86f}, 44, 60, 1.00f, 0.45f,
              "water", true}},
    // 4
    {.ringQuota = 9,
     .timeBonus = 15,
     .legs = {{0, 105}, {55, 100}, {-60, 100}, {50, 100}, {60, 100}, {-55, 100}, {-60, 100},
              {55, 100}, {-50, 100}, {20, 90}},
     .medals = {50.0f, 44.0f, 42.5f, 41.0f},  // the driver 43.05 s, the clock 55 s
     .look = {{0.70f, 0.84f, 0.92f}, {1.00f, 0.93f, 0.80f}, 38, 140, 1.00f, 0.44f,
              "water", false}},
    // 5
    {.ringQuota = 11,
     .timeBonus = 25,
     .legs = {{0, 105}, {65, 105}, {-70, 105}, {60, 105}, {75, 105}, {-65, 105}, {-70, 105},
              {65, 105}, {-75, 105}, {60, 105}, {70, 105}, {-20, 85}},
     .medals = {60.0f, 54.5f, 53.0f, 51.5f},  // the driver 54.00 s, the clock 65 s
     .look = {{0.84f, 0.82f, 0.74f}, {1.00f, 0.90f, 0.72f}, 32, 170, 1.00f, 0.44f,
              "water", true}},
    // 6
    {.ringQuota = 12,
     .timeBonus = 35,
     .legs = {{0, 120}, {75, 110}, {-80, 110}, {70, 110}, {85, 110}, {-75, 110}, {-80, 110},
              {75, 110}, {-85, 110}, {70, 110}, {80, 110}, {-75, 110}, {10, 150}},
     .medals = {71.0f, 66.0f, 64.0f, 62.0f},  // the driver 65.02 s, the clock 75 s
     .look = {{0.90f, 0.78f, 0.64f}, {1.00f, 0.86f, 0.66f}, 26, 190, 1.00f, 0.45f,
              "water_deep", false}},
    // 7
    {.ringQuota = 13,
     .timeBonus = 40,
     .legs = {{0, 120}, {85, 110}, {-90, 110}, {80, 110}, {95, 110}, {-85, 110}, {-90, 110},
              {85, 110}, {-95, 110}, {80, 110}, {90, 110}, {-85, 110}, {-90, 110}, {30, 130}},
     .medals = {76.0f, 71.5f, 70.0f, 67.5f},  // the driver 70.97 s, the clock 80 s
     .look = {{0.95f, 0.70f, 0.55f}, {1.00f, 0.80f, 0.60f}, 20, 200, 0.98f, 0.46f,
              "water_deep", true}},
    // 8
    {.ringQuota = 14,
     .timeBonus = 50,
     .legs = {{0, 115}, {95, 110}, {-100, 110}, {90, 110}, {105, 110}, {-95, 110}, {-100, 110},
              {95, 110}, {-105, 110}, {90, 110}, {100, 110}, {-95, 110}, {-100, 110}, {95, 110},
              {-20, 170}},
     .medals = {87.0f, 82.5f, 80.5f, 78.0f},  // the driver 81.97 s, the clock 90 s
     .look = {{0.96f, 0.64f, 0.56f}, {1.00f, 0.76f, 0.58f}, 16, 170, 0.95f, 0.47f,
              "water_deep", false}},
    // 9: hairpins, with little time to spare.
    {.ringQuota = 16,
     .timeBonus = 60,
     .legs = {{0, 110}, {105, 100}, {-110, 100}, {100, 100}, {115, 100}, {-105, 100}, {-110, 100},
              {105, 100}, {-115, 100}, {100, 100}, {110, 100}, {-105, 100}, {-110, 100}, {105, 100},
              {-115, 100}, {110, 100}, {20, 100}},
     .medals = {97.0f, 93.5f, 91.5f, 88.5f},  // the driver 92.96 s, the clock 100 s
     .look = {{0.93f, 0.56f, 0.48f}, {1.00f, 0.72f, 0.52f}, 12, 185, 0.95f, 0.48f,
              "water_deep", true}},
};
// clang-format on
static_assert(std::size(kCourses) == kCourseCount, "kCourseCount counts the rows of kCourses");

// Every ring stands on the water; its centre is this high above it.
constexpr float kRingHeight = 2.f;

// Walks the legs from the start line: one place per leg end.
std::vector<CoursePlace> walk(const Course& c) {
  std::vector<CoursePlace> out;
  Vec3 p = kCourseStart;
  float heading = 0;
  for (const CourseLeg& leg : c.legs) {
    heading += leg.turn;
    const float rad = heading * kDeg2Rad;
    p += Vec3(std::sin(rad), 0, std::cos(rad)) * leg.length;
    out.push_back({{p.x, kRingHeight, p.z}, heading});
  }
  return out;
}

}  // namespace

const Course* courseFor(int level) {
  return level >= 0 && level < kCourseCount ? &kCourses[level] : nullptr;
}

int32_t courseRingQuota(int level) {
  const Course* c = courseFor(level);
  return c ? c->ringQuota : 0;
}

std::vector<CoursePlace> courseRings(int level) {
  const Course* c = courseFor(level);
  if (!c || c->legs.empty()) return {};
  std::vector<CoursePlace> places = walk(*c);
  places.pop_back();  // the last leg ends at the gate
  return places;
}

CoursePlace courseGate(int level) {
  const Course* c = courseFor(level);
  if (!c || c->legs.empty()) return {kCourseStart, 0};
  CoursePlace gate = walk(*c).back();
  gate.position.y = 0;
  return gate;
}

CourseView courseCameraView(int level) {
  // Ahead of the gate and off to the side, high enough to see the craft glide to rest.
  const CoursePlace gate = courseGate(level);
  const Quat r = gate.rotation();
  const Vec3 view = gate.position + r * Vec3(14, 7, 24);
  const Vec3 lookAt = gate.position + r * Vec3(0, 0, 12);
  return {view, Quat::lookRotation(lookAt - view)};
}

float MedalTimes::operator[](int i) const {
  switch (i) {
    case 0: return bronze;
    case 1: return silver;
    case 2: return gold;
    case 3: return wake;
    default: return 0;
  }
}

MedalTimes courseMedalTimes(int level) {
  const Course* c = courseFor(level);
  return c ? c->medals : MedalTimes{};
}

Medal medalFor(int level, float seconds) {
  const MedalTimes times = courseMedalTimes(level);
  if (seconds <= 0 || times.bronze <= 0) return Medal::None;
  for (int i = kMedalCount - 1; i >= 0; --i)
    if (seconds <= times[i]) return static_cast<Medal>(i + 1);
  return Medal::None;
}

}  // namespace rw
