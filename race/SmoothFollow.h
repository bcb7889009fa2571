// SmoothFollow: keeps a camera a fixed distance behind its target, easing its
// heading towards the target's heading and its height towards a fixed height above
// the target, and looks at the target. It never rolls or pitches with the target.
// Runs after every frame hook (onLateFrame); without a target it does nothing.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class SmoothFollow : public Behaviour {
 public:
  Ref<Transform> target;
  float distance = 10;        // horizontal distance behind the target
  float height = 5;           // above the target
  float heightDamping = 2;    // per second
  float rotationDamping = 3;  // per second

  void onLateFrame() override;
};

}  // namespace rw
