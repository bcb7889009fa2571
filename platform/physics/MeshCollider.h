#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace rw {

// A triangle mesh for islands and terrain. Static only: on a dynamic body it is
// replaced by its bounding box, with a warning.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace rw
