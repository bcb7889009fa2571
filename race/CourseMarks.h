// CourseMarks: what the player races for at this moment. Only one ring stands ahead of
// the craft at a time, so the next mark is the ring not yet counted, or, once every
// placed ring is counted, the finish gate. The demo driver steers for it and the
// interface points the way to it.
#pragma once

#include "platform/core/Math.h"

namespace rw {

class Engine;
class Transform;

struct CourseMark {
  Transform* transform = nullptr;  // the ring's or the gate's; valid for this frame only
  bool isGate = false;
};

// False when the scene has neither an uncounted ring nor a finish gate.
bool nextCourseMark(const Engine& engine, CourseMark& out);

}  // namespace rw
