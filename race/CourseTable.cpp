#include "race/CourseTable.h"

#include <cmath>

namespace rw {

namespace {

// Turns grow sharper and the chains longer as the levels rise. The first leg of each
// course runs from the start line to the first ring; the last leads to the finish gate.
// clang-format off
const Course kCourses[kCourseCount] = {
    // 0: a gentle slalom to learn the buttons.
    {4, {{0, 130}, {15, 140}, {-20, 140}, {20, 140}, {-15, 140}, {5, 110}}},
    // 1
    {6, {{0, 130}, {25, 130}, {-30, 130}, {30, 130}, {-25, 130}, {20, 130}, {-10, 115}}},
    // 2
    {7, {{0, 120}, {35, 120}, {-40, 120}, {30, 120}, {-40, 120}, {35, 120}, {-30, 120}, {10, 110}}},
    // 3
    {8, {{0, 110}, {45, 110}, {-50, 110}, {45, 110}, {50, 110}, {-45, 110}, {-50, 110},
          {40, 110}, {0, 110}}},
    // 4
    {9, {{0, 115}, {55, 105}, {-60, 105}, {50, 105}, {60, 105}, {-55, 105}, {-60, 105},
          {55, 105}, {-50, 105}, {20, 115}}},
    // 5
    {11, {{0, 105}, {65, 105}, {-70, 105}, {60, 105}, {75, 105}, {-65, 105}, {-70, 105},
          {65, 105}, {-75, 105}, {60, 105}, {70, 105}, {-20, 115}}},
    // 6
    {12, {{0, 120}, {75, 110}, {-80, 110}, {70, 110}, {85, 110}, {-75, 110}, {-80, 110}, {75, 110},
          {-85, 110}, {70, 110}, {80, 110}, {-75, 110}, {10, 130}}},
    // 7
    {13, {{0, 115}, {85, 105}, {-90, 105}, {80, 105}, {95, 105}, {-85, 105}, {-90, 105}, {85, 105},
          {-95, 105}, {80, 105}, {90, 105}, {-85, 105}, {-90, 105}, {30, 130}}},
    // 8
    {14, {{0, 100}, {95, 95}, {-100, 95}, {90, 95}, {105, 95}, {-95, 95}, {-100, 95}, {95, 95},
          {-105, 95}, {90, 95}, {100, 95}, {-95, 95}, {-100, 95}, {95, 95}, {-20, 130}}},
    // 9: hairpins.
    {16, {{0, 95}, {105, 85}, {-110, 85}, {100, 85}, {115, 85}, {-105, 85}, {-110, 85},
          {105, 85}, {-115, 85}, {100, 85}, {110, 85}, {-105, 85}, {-110, 85}, {105, 85},
          {-115, 85}, {110, 85}, {20, 115}}},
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
