// Sprite: a rectangle of a texture, used by UI images and the GUI.
#pragma once

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rw {

class Sprite : public Asset {
 public:
  using Asset::Asset;
  std::shared_ptr<Texture> texture;
  Rect rect;  // pixels within the texture; the whole texture when empty

  // The rectangle actually used: `rect`, or the whole texture when it is empty.
  Rect pixelRect() const;
};

}  // namespace rw
