// CameraSmoothFollow: a chase camera run in the physics step. It eases towards a
// point fixed in the target's own frame (behind it, or in front when followBehind
// is off) and turns smoothly, or at once, to face the target.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class CameraSmoothFollow : public Behaviour {
 public:
  Ref<Transform> target;
  float distance = 3;  // along the target's forward axis, target's local units
  float height = 3;    // along the target's up axis
  float damping = 5;   // per second
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;  // per second

  void onPhysicsStep() override;

 private:
  bool warnedNoTarget_ = false;
};

}  // namespace rw
