// RaceBot: drives the craft through the course with the same hold buttons a player
// has (SpeedDown, TurnLeftDown, BrakeDown, ...), aiming at the ring that stands ahead
// and, once no uncounted ring is left, at the finish gate. It sees what a player sees:
// the one ring placed at a time, not the course table. Used by the course tests, the
// scripted runs and as an attract-mode driver.
//
// It sits on the craft next to JetSkiControls and drives only while the race runs. It
// decides once a physics step, from where the last step left the craft, as a player's
// presses reach the driving: the same run at any frame rate (deciding once a frame, it drove
// a different line at 30 frames a second than at 60).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rw {

class JetSkiControls;

class RaceBot : public Behaviour {
 public:
  // Heading error, degrees, within which the bot holds no turn button.
  float aimTolerance = 1.5f;
  // Share of the tightest speed at which the craft can still turn onto the target.
  float cornerMargin = 0.85f;

  void onPhysicsStep() override;

  // Where the bot is heading now; false when there is nothing to aim at.
  bool currentAim(Vec3& out) const;

 private:
  void steer(JetSkiControls& c, float error);
  void throttle(JetSkiControls& c, float error, float distance);
  void releaseAll(JetSkiControls& c);
};

}  // namespace rw
