// RingGlow: marks the ring the player must take next. Only one uncounted ring stands on
// the course at a time, so while this ring is not counted its glow pulses around the
// hoop and its beacon stands above it, reading at a distance and over islands; once
// counted both go out. Sits on the ring, beside its HurdleCont.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class RingGlow : public Behaviour {
 public:
  Ref<SceneObject> glow;    // the halo around the hoop
  Ref<SceneObject> beacon;  // the light above the ring
  float pulseRate = 1.6f;   // pulses a second
  float pulseGrow = 0.18f;  // the halo's growth at the top of a pulse

  void onLateFrame() override;

  // The halo's scale at game time `time`.
  float pulseAt(double time) const;
  bool marked() const { return marked_; }

 private:
  bool marked_ = false;
};

}  // namespace rw
