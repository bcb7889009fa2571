/*
 * Gives a renderer its own material on demand; comparing sharedMaterial with instance_ notices a
 * replacement, and storing the copy in both stops the next call copying again.
 */
#include "platform/render/MeshRenderer.h"

namespace rw {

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
