/*
 * Steers at the next mark: each sample holds the throttle and compares the bearing of the current
 * ring or gate with the craft's heading to choose a turn key.
 */
#include "NaiveLine.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "race/CourseMarks.h"
#include "race/JetSkiControls.h"
#include "race/MissionComplete.h"
#include "race/RaceState.h"

namespace rw::courselab {

namespace {

// The ring to take next while the quota is short, else the finish gate.
const Transform* aim(const Engine& engine) {
  if (HurdleContState::RingsPassed >= MenuManagerState::CurrentRings) {
    auto* gate = engine.findComponent<MissionComplete>();
    return gate ? &gate->transform() : nullptr;
  }
  CourseMark mark;
  return nextCourseMark(engine, mark) ? mark.transform : nullptr;
}

}  // namespace

DriveInput NaiveLine::sample(const JetSkiControls& craft) {
  DriveInput in;
  in.keyW = true;
  const Transform* target = aim(craft.engine());
  // With nothing to aim at the craft holds its heading at full throttle.
  if (!target) return in;
  const Transform& t = craft.transform();
  const Vec3 d = target->position() - t.position();
  // The difference is wrapped, so heading 350 with the mark at 10 gives 20 to the right, not 340
  // to the left.
  const float error = deltaAngle(t.eulerAngles().y, std::atan2(d.x, d.z) * kRad2Deg);
  in.keyD = error > tolerance_;
  in.keyA = error < -tolerance_;
  return in;
}

}  // namespace rw::courselab
