#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace rw {

// A capsule of total `height` along local axis `direction` (0 = X, 1 = Y, 2 = Z).
// The radius follows the larger scale of the two other axes, the height the scale
// of its own axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int32_t direction = 1;

  float radiusValue() const { return radius; }
  void setRadius(float r);
  float heightValue() const { return height; }
  void setHeight(float h);
  int32_t directionValue() const { return direction; }
  void setDirection(int32_t d);
};

}  // namespace rw
