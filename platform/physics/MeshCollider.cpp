/*
 * Shares ownership of the mesh and marks the shape for rebuilding.
 */
#include "platform/physics/MeshCollider.h"

namespace rw {

void MeshCollider::setMesh(std::shared_ptr<Mesh> m) {
  mesh = std::move(m);
  shapeChanged();
}

}  // namespace rw
