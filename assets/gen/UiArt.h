// UiArt: the interface's pictures: panel backgrounds (rounded, with a gradient), buttons,
// round icon badges with white glyphs (play, pause, switches, driving controls, ...) and
// the start lights. Names and sizes are listed in docs/assets.md; icons are 128 x 128.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rw {

class UiArt {
 public:
  static constexpr int kIconSize = 128;
  // Null for names this module does not make.
  static std::shared_ptr<Texture> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
