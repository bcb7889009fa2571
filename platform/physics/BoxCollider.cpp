/*
 * Stores a new box size and has the shape rebuilt.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

void BoxCollider::setSize(Vec3 s) {
  size = s;
  shapeChanged();
}

}  // namespace rw
