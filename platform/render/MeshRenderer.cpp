#include "platform/render/MeshRenderer.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(MeshRenderer, Component, [](TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("sharedMaterial", &MeshRenderer::sharedMaterial)
      .field("castShadows", &MeshRenderer::castShadows);
})

namespace {
// Meshes are built by the physics module's sources; their kind name lives with the
// renderer that draws them so the render library never needs those sources.
const bool kMeshKindNamed = [] {
  AssetLibrary::setKindName(std::type_index(typeid(Mesh)), "mesh");
  return true;
}();
}  // namespace

Material& MeshRenderer::material() {
  if (!instance_ || sharedMaterial != instance_) {
    const std::string base = sharedMaterial ? sharedMaterial->name() : std::string("Default");
    instance_ = sharedMaterial ? sharedMaterial->copy(base + " (instance)")
                               : std::make_shared<Material>(base + " (instance)");
    sharedMaterial = instance_;
  }
  return *instance_;
}

}  // namespace rw
