#include "race/CourseTable.h"

#include <cmath>

namespace rw {

namespace {

// Turns grow sharper and the chains longer as the levels rise. The first leg of each
// course runs from the start line to the first ring; the last leads to the finish gate.
const Course kCourses[kCourseCount] = {
    // 0: a gentle slalom to learn the buttons.
    {4, {{0, 70}, {15, 75}, {-20, 75}, {20, 75}, {-15, 75}, {5, 60}}},
    // 1
    {6, {{0, 70}, {25, 70}, {-30, 70}, {30, 70}, {-25, 70}, {20, 70}, {-10, 60}}},
    // 2
    {7, {{0, 65}, {35, 65}, {-40, 65}, {30, 65}, {-40, 65}, {35, 65}, {-30, 65}, {10, 60}}},
    // 3
    {8,
     {{0, 60}, {45, 60}, {-50, 60}, {45, 60}, {50, 60}, {-45, 60}, {-50, 60}, {40, 60}, {0, 60}}},
    // 4
    {9,
     {{0, 60},
      {55, 55},
      {-60, 55},
      {50, 55},
      {60, 55},
      {-55, 55},
      {-60, 55},
      {55, 55},
      {-50, 55},
      {20, 60}}},
    // 5
    {11,
     {{0, 55},
      {65, 55},
      {-70, 55},
      {60, 55},
      {75, 55},
      {-65, 55},
      {-70, 55},
      {65, 55},
      {-75, 55},
      {60, 55},
      {70, 55},
      {-20, 60}}},
    // 6
    {12,
     {{0, 55},
      {75, 50},
      {-80, 50},
      {70, 50},
      {85, 50},
      {-75, 50},
      {-80, 50},
      {75, 50},
      {-85, 50},
      {70, 50},
      {80, 50},
      {-75, 50},
      {10, 60}}},
    // 7
    {13,
     {{0, 55},
      {85, 50},
      {-90, 50},
      {80, 50},
      {95, 50},
      {-85, 50},
      {-90, 50},
      {85, 50},
      {-95, 50},
      {80, 50},
      {90, 50},
      {-85, 50},
      {-90, 50},
      {30, 60}}},
    // 8
    {14,
     {{0, 50},
      {95, 45},
      {-100, 45},
      {90, 45},
      {105, 45},
      {-95, 45},
      {-100, 45},
      {95, 45},
      {-105, 45},
      {90, 45},
      {100, 45},
      {-95, 45},
      {-100, 45},
      {95, 45},
      {-20, 60}}},
    // 9: hairpins.
    {16,
     {{0, 50},
      {105, 45},
      {-110, 45},
      {100, 45},
      {115, 45},
      {-105, 45},
      {-110, 45},
      {105, 45},
      {-115, 45},
      {100, 45},
      {110, 45},
      {-105, 45},
      {-110, 45},
      {105, 45},
      {-115, 45},
      {110, 45},
      {20, 60}}},
};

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
