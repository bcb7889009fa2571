// Canvas: the root of a UI tree. UI elements are drawn and hit-tested in the order
// of the tree (later children on top); canvases with a higher sortOrder lie on top.
// The canvas itself covers the whole screen.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class Canvas : public Component {
 public:
  Vec2 referenceSize{1280.f, 720.f};
  int32_t sortOrder = 0;
  // Canvas units to screen pixels: screen height over reference height.
  float scale() const;
  Vec2 screenSize() const;
};

}  // namespace rw
