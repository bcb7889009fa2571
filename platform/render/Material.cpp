/*
 * Gives shading modes their names and duplicates materials.
 */
#include "platform/render/Material.h"

namespace rw {

const char* shadingName(Shading s) {
  switch (s) {
    case Shading::Lit: return "lit";
    case Shading::Unlit: return "unlit";
    case Shading::Water: return "water";
    case Shading::Transparent: return "transparent";
    case Shading::Translucent: return "translucent";
  }
  // Reached only by a value outside the enum.
  return "lit";
}

std::shared_ptr<Material> Material::copy(const std::string& newName) const {
  // Fields are copied one by one, so a new one must be added here or copies lose it.
  auto m = std::make_shared<Material>(newName);
  m->mainTexture = mainTexture;
  m->color = color;
  m->shading = shading;
  m->glossiness = glossiness;
  m->emission = emission;
  return m;
}

}  // namespace rw
