/*
 * Stores the new radius before signalling that the shape changed.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

void SphereCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

}  // namespace rw
