/*
 * Fixes which course is raced and lays it out in the scene. choose() sets level_, which selects
 * the table row, the environment and the ring positions, so it has to run before build(). build()
 * fills InsPos and zeroes count; after that placeNextRing() uses the position at count and moves
 * it on by one.
 */
#include "race/RaceCourse.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/SharedControls.h"

namespace rw {

void RaceCourse::choose() {
  const int32_t chosen = MenuManagerState::CurrentLevel;
  // row() dereferences the table entry for level_ and relies on this clamp: -1 becomes 0, and
  // kCourseCount becomes kCourseCount - 1.
  level_ = std::clamp<int32_t>(chosen, 0, kCourseCount - 1);
  if (level_ != chosen)
    logWarning("Race: level " + std::to_string(chosen) + " does not exist; racing level " +
               std::to_string(level_) + " instead");
}

bool RaceCourse::isLast() const { return level_ == kCourseCount - 1; }

float RaceCourse::timeBonus() const { return row().timeBonus; }

const Course& RaceCourse::row() const { return *courseFor(level_); }

void RaceCourse::build() {
  buildEnvironment();
  collectRingPositions();
  race_.count = 0;
}

void RaceCourse::buildEnvironment() {
  const auto& envs = race_.Env;
  // A list too short for the level and an empty slot both give null; the ring positions are still
  // collected afterwards.
  Template* env = static_cast<size_t>(level_) < envs.size() ? envs[level_].get() : nullptr;
  if (!env) {
    logError("JetSkiControls: no environment for level " + std::to_string(level_));
    return;
  }
  race_.engine().instantiate(*env, env->position(), Quat::identity());
}

void RaceCourse::collectRingPositions() {
  Transform* container = itemAt(race_.InsPositions, static_cast<size_t>(level_));
  if (!container) {
    logError("JetSkiControls: no ring positions for level " + std::to_string(level_));
    return;
  }
  container->object().setActive(true);
  // Child order becomes ring order, since count indexes this list.
  for (Transform* p : container->children()) race_.InsPos.push_back(p);
}

bool RaceCourse::hasRingToPlace() const {
  return race_.count >= 0 && static_cast<size_t>(race_.count) < race_.InsPos.size();
}

void RaceCourse::placeNextRing() {
  const int32_t next = race_.count;
  Transform* place = next >= 0 ? itemAt(race_.InsPos, static_cast<size_t>(next)) : nullptr;
  if (!race_.Ring || !place) {
    logWarning("JetSkiControls: no ring or ring position " + std::to_string(next));
    return;
  }
  race_.engine().instantiate(*race_.Ring, place->position(), place->rotation());
  // Advanced only after a ring is placed, so a failed call leaves the same position next.
  ++race_.count;
}

}  // namespace rw
