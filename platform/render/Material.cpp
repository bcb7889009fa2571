#include "platform/render/Material.h"

namespace rw {

namespace {
const bool kKindNamed = [] {
  AssetLibrary::setKindName(std::type_index(typeid(Material)), "material");
  return true;
}();
}  // namespace

std::shared_ptr<Material> Material::copy(const std::string& newName) const {
  auto m = std::make_shared<Material>(newName);
  m->mainTexture = mainTexture;
  m->color = color;
  m->shading = shading;
  m->glossiness = glossiness;
  m->emission = emission;
  return m;
}

}  // namespace rw
