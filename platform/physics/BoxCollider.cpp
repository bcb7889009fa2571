/*
 * Stores the new size and has the physics world rebuild the box.
 */
#include "platform/physics/BoxCollider.h"

namespace rw {

void BoxCollider::setSize(Vec3 s) {
  size = s;
  shapeChanged();
}

}  // namespace rw
