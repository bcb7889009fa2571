#pragma once

#include "platform/physics/Collider.h"

namespace rw {

// A sphere of `radius` (local units, scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  float radiusValue() const { return radius; }
  void setRadius(float r);
};

}  // namespace rw
