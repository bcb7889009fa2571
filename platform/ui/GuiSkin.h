// GuiSkin: the style set of the immediate-mode GUI, one style per kind of element.
// Gameplay code changes a style's alignment or font size in place, so the change
// persists from pass to pass for every user of that skin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rw {

struct GuiStyle {
  int32_t fontSize = 14;
  // "upper-left", "upper-center", "upper-right", "middle-left", "middle-center",
  // "middle-right", "lower-left", "lower-center", "lower-right" (as UiText).
  std::string alignment = "upper-left";
  Color textColor = Color::white();
  std::shared_ptr<Texture> background;  // drawn behind buttons and boxes when set
};

class GuiSkin : public Asset {
 public:
  using Asset::Asset;
  GuiStyle label;
  GuiStyle button{14, "middle-center", Color::white(), nullptr};
  GuiStyle box{14, "upper-center", Color::white(), nullptr};
};

}  // namespace rw
