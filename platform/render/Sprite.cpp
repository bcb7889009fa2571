/*
 * Picks the texture area a sprite covers; without a rectangle or texture, it is empty.
 */
#include "platform/render/Sprite.h"

namespace rw {

Rect Sprite::pixelRect() const {
  if (rect.width > 0 && rect.height > 0) return rect;
  if (!texture) return {};
  return {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

}  // namespace rw
