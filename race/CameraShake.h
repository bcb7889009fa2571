// CameraShake: a short shake of the picture after a hard knock. It moves only the
// camera's drawOffset (where the scene is drawn from), never its transform, so the
// follow behaviour, the finish viewpoint and every projection the race makes are
// untouched. Sits on the camera it shakes.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class CameraShake : public Behaviour {
 public:
  float amplitude = 0.3f;  // world units at full strength
  float duration = 0.4f;   // seconds for a full-strength shake to die away
  float frequency = 22.f;  // wobbles per second

  // Starts (or strengthens) a shake; strength in [0, 1], 1 for the hardest knock.
  void Shake(float strength);

  void onLateFrame() override;

  // The offset a shake of the given strength gives `age` seconds after it began.
  Vec3 offsetAt(float strength, float age) const;
  float strength() const { return strength_; }

 private:
  float strength_ = 0;
  float age_ = 0;
};

}  // namespace rw
