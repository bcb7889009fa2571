/*
 * Stores a new radius, then reports that the shape changed.
 */
#include "platform/physics/SphereCollider.h"

namespace rw {

void SphereCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

}  // namespace rw
