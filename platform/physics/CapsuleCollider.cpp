#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(CapsuleCollider, Collider, [](TypeBuilder<CapsuleCollider>& t) {
  t.property("radius", &CapsuleCollider::radiusValue, &CapsuleCollider::setRadius);
  t.property("height", &CapsuleCollider::heightValue, &CapsuleCollider::setHeight);
  t.property("direction", &CapsuleCollider::directionValue, &CapsuleCollider::setDirection);
})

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
