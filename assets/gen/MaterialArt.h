// MaterialArt: named materials pairing the meshes with colours and textures. Most
// meshes carry vertex colours, so their materials are white and only set the shading
// and gloss; the craft's `paint0`..`paint9` wear the paint textures; the water, the
// glowing lights and the see-through explosion use their own shading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/render/Material.h"

namespace rw {

class MaterialArt {
 public:
  // Null for names this module does not make; textures come from `library`, so a
  // material and a sprite of the same picture share one texture.
  static std::shared_ptr<Material> make(const std::string& name, AssetLibrary& library);
  static std::vector<std::string> names();
};

}  // namespace rw
