#include "race/CourseTable.h"

#include <cmath>

namespace rw {

namespace {

// Turns grow sharper, the chains longer and the clock tighter as the levels rise: the demo
// driver finishes the first course with about 16 s of its 40 s to spare and the last with
// about 7 s of 100 (the course test checks the spare time falls from level to level). The
// first leg of each course runs from the start line to the first ring; the last leads to
// the finish gate.
// clang-format off
const Course kCourses[kCourseCount] = {
    // 0: a short, gentle slalom to learn the buttons, with time for a crash or two.
    {4, {{0, 90}, {15, 95}, {-20, 95}, {20, 95}, {-15, 95}, {5, 75}}},
    // 1
    {6, {{0, 100}, {25, 100}, {-30, 100}, {30, 100}, {-25, 100}, {20, 100}, {-10, 90}}},
    // 2
    {7, {{0, 95}, {35, 95}, {-40, 95}, {30, 95}, {-40, 95}, {35, 95}, {-30, 95}, {10, 90}}},
    // 3
    {8, {{0, 95}, {45, 95}, {-50, 95}, {45, 95}, {50, 95}, {-45, 95}, {-50, 95}, {40, 95},
          {0, 95}}},
    // 4
    {9, {{0, 105}, {55, 100}, {-60, 100}, {50, 100}, {60, 100}, {-55, 100}, {-60, 100}, {55, 100},
          {-50, 100}, {20, 90}}},
    // 5
    {11, {{0, 105}, {65, 105}, {-70, 105}, {60, 105}, {75, 105}, {-65, 105}, {-70, 105},
          {65, 105}, {-75, 105}, {60, 105}, {70, 105}, {-20, 85}}},
    // 6
    {12, {{0, 120}, {75, 110}, {-80, 110}, {70, 110}, {85, 110}, {-75, 110}, {-80, 110},
          {75, 110}, {-85, 110}, {70, 110}, {80, 110}, {-75, 110}, {10, 150}}},
    // 7
    {13, {{0, 120}, {85, 110}, {-90, 110}, {80, 110}, {95, 110}, {-85, 110}, {-90, 110},
          {85, 110}, {-95, 110}, {80, 110}, {90, 110}, {-85, 110}, {-90, 110}, {30, 130}}},
    // 8
    {14, {{0, 115}, {95, 110}, {-100, 110}, {90, 110}, {105, 110}, {-95, 110}, {-100, 110},
          {95, 110}, {-105, 110}, {90, 110}, {100, 110}, {-95, 110}, {-100, 110}, {95, 110},
          {-20, 170}}},
    // 9: hairpins, with little time to spare.
    {16, {{0, 110}, {105, 100}, {-110, 100}, {100, 100}, {115, 100}, {-105, 100}, {-110, 100},
          {105, 100}, {-115, 100}, {100, 100}, {110, 100}, {-105, 100}, {-110, 100}, {105, 100},
          {-115, 100}, {110, 100}, {20, 100}}},
};
// clang-format on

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

}  // namespace rw
