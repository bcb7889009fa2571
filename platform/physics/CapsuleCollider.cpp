/*
 * Each setter stores its value unchecked and marks the shape for rebuilding; buildShape deals with
 * bad values.
 */
#include "platform/physics/CapsuleCollider.h"

namespace rw {

void CapsuleCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int32_t d) {
  direction = d;
  shapeChanged();
}

}  // namespace rw
