// MeshRenderer: draws a mesh with a material at its object's transform.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rw {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;

  // This renderer's own material: on first use (or after `sharedMaterial` was replaced)
  // the shared one is copied as "<name> (instance)" and becomes this renderer's material.
  Material& material();
  const Material* currentMaterial() const { return sharedMaterial.get(); }

 private:
  std::shared_ptr<Material> instance_;
};

}  // namespace rw
