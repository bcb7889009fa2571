#include "platform/physics/MeshCollider.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(MeshCollider, Collider, [](TypeBuilder<MeshCollider>& t) {
  t.property("mesh", &MeshCollider::meshValue, &MeshCollider::setMesh);
})

void MeshCollider::setMesh(std::shared_ptr<Mesh> m) {
  mesh = std::move(m);
  shapeChanged();
}

}  // namespace rw
