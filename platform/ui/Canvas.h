// Canvas: the root of a UI tree. UI elements are drawn and hit-tested in the order
// of the tree (later children on top); canvases with a higher sortOrder lie on top.
// The canvas itself covers the whole screen; its elements are laid out in the screen's safe
// area (UiLayout.h).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class Canvas : public Component {
 public:
  Vec2 referenceSize{1280.f, 720.f};
  int32_t sortOrder = 0;
  float touchSize = 44;      // points: no button is smaller than this either way
  float compactBelow = 480;  // points: a safe area shorter than this is a short screen

  // Canvas units to screen pixels: the reference frame just fitting the safe area.
  float scale() const;
  Vec2 screenSize() const;
  // Pixels per canvas unit for an area of this size.
  float unitFor(Vec2 area) const { return unitFor(referenceSize, area); }
  static float unitFor(Vec2 reference, Vec2 area);
};

}  // namespace rw
