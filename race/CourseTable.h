// The courses, one row each (CourseTable.cpp): the legs of the course (each leg turns the
// heading, then runs a length to the next ring), the ring quota, the seconds the course
// adds to the race's base time, the medal times of the time trial, and how the level
// looks. Everything else about a course is derived here: ring and gate positions, the
// viewpoint the camera flies to after the finish, and the water area the boundaries
// enclose. The race scene, the level environments and the front end's level buttons under
// assets/ are generated from this table by tools/coursegen.
//
// To add or change a course: docs/courses.md (one row, one coursegen run, the course test).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace rw {

// The rows of the course table, one per level; a row added to the table is counted here.
constexpr int kCourseCount = 10;
// Seconds on the clock at the start of every race, before the level's bonus.
constexpr float kCourseBaseTime = 40.f;

struct CourseLeg {
  float turn;    // degrees added to the heading before the leg; positive turns right
  float length;  // world units to the next ring (or, for the last leg, to the finish gate)
};

// Medals of the time trial, from none to the hardest.
enum class Medal : int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3, Wake = 4 };
inline constexpr int kMedalCount = 4;
// Target times of a course in seconds from the lights going out to the finish gate, bronze
// first (slowest) and the wake time last (fastest). Zero for an unknown level.
struct MedalTimes {
  float bronze = 0, silver = 0, gold = 0, wake = 0;
  float operator[](int i) const;  // 0 bronze .. 3 wake
};

// How a level looks: its sky, its sun and the water, and how its edge is marked.
struct CourseLook {
  float sky[3];              // the colour the race camera clears to
  float sun[3];              // the sun's colour
  float sunPitch, sunYaw;    // degrees
  float intensity, ambient;  // the sun's strength and the light everywhere
  const char* water;         // the water's material
  bool fences;               // floating barriers mark the edge instead of harbour walls
};

// One row of the course table.
struct Course {
  int32_t ringQuota;  // rings that must be passed before the finish gate accepts the craft
  float timeBonus;    // seconds added to the base time at the race's start
  std::vector<CourseLeg> legs;  // one per ring, then one to the finish gate
  MedalTimes medals;
  CourseLook look;
};

// A point of the course: where it is and which way the course runs through it.
struct CoursePlace {
  Vec3 position;
  float heading;  // degrees about the up axis, 0 along +Z, positive to the right
  Quat rotation() const { return Quat::euler(0, heading, 0); }
};

struct CourseView {
  Vec3 position;
  Quat rotation;
};

// Null for a level outside the table.
const Course* courseFor(int level);
// The ring quota of a level, for the front end's level buttons; 0 for an unknown level.
int32_t courseRingQuota(int level);
// Rings of the level: the first ring (placed by the level's environment), then the
// positions at which each pass places the next one.
std::vector<CoursePlace> courseRings(int level);
CoursePlace courseGate(int level);
// The viewpoint the camera flies to once the craft has passed the gate.
CourseView courseCameraView(int level);

MedalTimes courseMedalTimes(int level);
// The medal a finish in `seconds` earns on the level: the hardest whose time it meets.
Medal medalFor(int level, float seconds);
// Every race starts here, heading along +Z.
inline constexpr Vec3 kCourseStart{0, 0, 0};

}  // namespace rw
