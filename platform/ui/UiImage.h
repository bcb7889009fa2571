// UiImage: a sprite (or a plain colour when none) filling the object's UiRect.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rw {

class UiImage : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool raycastTarget = true;  // takes pointer presses
};

}  // namespace rw
