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

// Something on the water the course is laid round, placed by the leg it stands beside, so
// it stays where it belongs when the legs change. Every one is solid and a knock into it
// costs the craft its speed, as the course's edge does.
struct CourseObstacle {
  enum class Kind : uint8_t {
    Rock,    // a boulder; `size` is its radius
    Island,  // a palm island; `size` is its radius at the waterline
    Wall,    // a harbour wall or a line of floating barrier; `size` is its length
  };
  Kind kind;
  int leg;      // 0: from the start line to the first ring; the last: to the finish gate
  float along;  // metres from the leg's start, along it
  float side;   // metres right of the leg's line (negative: left)
  float size;
  float angle = 0;  // a wall: degrees turned from the leg's heading, positive to the right
};

// One row of the course table.
struct Course {
  int32_t ringQuota;  // rings that must be passed before the finish gate accepts the craft
  float timeBonus;    // seconds added to the base time at the race's start
  std::vector<CourseLeg> legs;  // one per ring, then one to the finish gate
  std::vector<CourseObstacle> obstacles;
  float authorTime;  // seconds of the course's author run, which sets the medals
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

// An obstacle where it stands: its centre on the water and its heading (a wall's runs along
// it), with its kind and size as the row gives them.
struct CourseObstaclePlace {
  CourseObstacle::Kind kind;
  Vec3 position;
  float heading;
  float size;
  Quat rotation() const { return Quat::euler(0, heading, 0); }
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
std::vector<CourseObstaclePlace> courseObstacles(int level);
// How thick a wall of the course is, and how high it stands out of the water.
inline constexpr float kCourseWallThickness = 2.f;
inline constexpr float kCourseWallHeight = 3.f;

// The medals are the author time and fixed shares slower, each rounded up to the tenth of a
// second: gold 5 % slower, silver 15 %, bronze 40 %.
inline constexpr float kGoldShare = 0.05f, kSilverShare = 0.15f, kBronzeShare = 0.40f;
MedalTimes medalTimesFor(float authorTime);
MedalTimes courseMedalTimes(int level);
// The medal a finish in `seconds` earns on the level: the hardest whose time it meets.
Medal medalFor(int level, float seconds);
// What to race for on a level once `held` is won: the next harder medal and the time it
// asks for. None, with no time, once the wake medal is held (every medal is won) or when the
// level has no medal times.
struct MedalTarget {
  Medal medal = Medal::None;
  float seconds = 0;
};
MedalTarget nextMedalTarget(int level, Medal held);
// "Bronze", "Silver", "Gold", "Wake"; empty for None.
const char* medalName(Medal medal);
// Every race starts here, heading along +Z.
inline constexpr Vec3 kCourseStart{0, 0, 0};

}  // namespace rw
