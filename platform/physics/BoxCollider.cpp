#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(BoxCollider, Collider, [](TypeBuilder<BoxCollider>& t) {
  t.property("size", &BoxCollider::sizeValue, &BoxCollider::setSize);
})

void BoxCollider::setSize(Vec3 s) {
  size = s;
  shapeChanged();
}

}  // namespace rw
