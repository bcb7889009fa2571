#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace rw {

// A capsule of total `height` along local axis `direction` (0 = X, 1 = Y, 2 = Z).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int32_t direction = 1;
};

}  // namespace rw
