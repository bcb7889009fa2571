#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace rw {

// A triangle mesh for islands and terrain. Static only: on a dynamic body it is
// replaced by its bounding box, with a warning. The triangles are copied when the
// shape is built, so a mesh edited afterwards needs shapeChanged().
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> mesh;

  std::shared_ptr<Mesh> meshValue() const { return mesh; }
  void setMesh(std::shared_ptr<Mesh> m);
};

}  // namespace rw
