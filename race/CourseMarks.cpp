/*
 * Searches the scene afresh on each call: the first ring with CheckRings set wins, the gate comes
 * second, and `out` stays untouched on false.
 */
#include "race/CourseMarks.h"

#include "platform/core/Engine.h"
#include "race/HurdleCont.h"
#include "race/MissionComplete.h"

namespace rw {

bool nextCourseMark(const Engine& engine, CourseMark& out) {
  for (HurdleCont* ring : engine.findComponents<HurdleCont>()) {
    if (!ring->CheckRings) continue;
    out = {&ring->transform(), false};
    return true;
  }
  if (auto* gate = engine.findComponent<MissionComplete>()) {
    out = {&gate->transform(), true};
    return true;
  }
  return false;
}

}  // namespace rw
