#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(SphereCollider, Collider, [](TypeBuilder<SphereCollider>& t) {
  t.property("radius", &SphereCollider::radiusValue, &SphereCollider::setRadius);
})

void SphereCollider::setRadius(float r) {
  radius = r;
  shapeChanged();
}

}  // namespace rw
