#include "platform/render/Sprite.h"

namespace rw {

namespace {
const bool kKindNamed = [] {
  AssetLibrary::setKindName(std::type_index(typeid(Sprite)), "sprite");
  return true;
}();
}  // namespace

Rect Sprite::pixelRect() const {
  if (rect.width > 0 && rect.height > 0) return rect;
  if (!texture) return {};
  return {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

}  // namespace rw
