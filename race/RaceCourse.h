// RaceCourse: the course this race runs, and the one place that says which it is. The
// level comes from the level selection (MenuManager.CurrentLevel) once, as the race scene
// is created, kept within the courses there are; everything in the race that asks which
// course it is asks here, so a level past the last is raced as the last, everywhere.
// It also lays the course out: the level's environment and ring positions at the start,
// and the next ring each time one is passed.
//
// A part of JetSkiControls: it keeps the component's Ring, InsPos, Env, InsPositions and
// count.
#pragma once

#include <cstdint>

namespace rw {

class JetSkiControls;
struct Course;

class RaceCourse {
 public:
  explicit RaceCourse(JetSkiControls& race) : race_(race) {}

  // Reads the level selection; warns when it names no course.
  void choose();
  int32_t level() const { return level_; }
  // The last course, after which there is no next level.
  bool isLast() const;
  // The course's row of the course table.
  const Course& row() const;
  // Seconds the course adds to the scene's base time.
  float timeBonus() const;

  // Copies in the level's environment and takes its ring positions, in order.
  void build();
  // A ring position is left for the next ring.
  bool hasRingToPlace() const;
  // Places the next ring at the next ring position.
  void placeNextRing();

 private:
  void buildEnvironment();
  void collectRingPositions();

  JetSkiControls& race_;
  int32_t level_ = 0;
};

}  // namespace rw
