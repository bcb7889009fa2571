// CardArt: the larger pictures: hint cards that draw the race's controls (text comes from
// the scene's UiText on top), the cross-promotion pictures, the title card, the
// speedometer's dial and needle, and the air-combat crosshair and target markers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rw {

class CardArt {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<Texture> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
