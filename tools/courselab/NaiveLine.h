// NaiveLine: a newcomer's line, the simplest way round a course. Full throttle from the
// lights to the finish and never a brake; steering straight at the next ring until the
// quota is passed, then straight at the finish gate, turning whichever way is shorter
// whenever the ring's centre is more than half a turn step off the bow. It sees what a
// player sees: the one ring standing ahead, then the gate.
//
// The keyboard's keys: W held, A or D while the aim is off. A DriveInputSource, so it
// drives the craft through its own per-step input like a player's keys.
#pragma once

#include "race/DriveInput.h"

namespace rw::courselab {

class NaiveLine final : public DriveInputSource {
 public:
  // Degrees off the bow past which it turns: half of the craft's 1.5° turn step, so it
  // holds the line as closely as the step allows.
  static constexpr float kAimTolerance = 0.75f;

  // Another tolerance, to see how much a course's outcome hangs on exactly this line.
  explicit NaiveLine(float aimTolerance = kAimTolerance) : tolerance_(aimTolerance) {}
  DriveInput sample(const JetSkiControls& craft) override;

 private:
  float tolerance_;
};

}  // namespace rw::courselab
