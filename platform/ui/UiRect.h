// UiRect: where a UI element sits. Positions are in canvas units: the canvas has a
// reference size (1280 x 720 by default) and scales to the screen keeping its height
// (the width grows or shrinks with the aspect). Anchors are fractions of the parent
// rectangle (0,0 bottom-left .. 1,1 top-right); the element's rectangle is the anchor
// box grown by `size` and moved by `offset`, placed by its pivot. The parent rectangle
// is the nearest UiRect above the element, or the whole screen for an element on (or
// directly under) a canvas.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

namespace rw {

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{};           // anchored position, canvas units
  Vec2 size{100.f, 30.f};  // added to the anchor box, canvas units

  // The element's rectangle in screen pixels, origin bottom-left (x, y, w, h).
  Rect screenRect() const;
  // The rectangle's corners (bottom-left, bottom-right, top-right, top-left) as drawn: turned
  // about the pivot by the object's rotation about the screen axis (counter-clockwise for
  // a positive turn), as the speedometer's needle is. Unturned, the rectangle's corners.
  std::array<Vec2, 4> screenQuad() const;

 private:
  Rect parentRect(float& scale) const;
};

}  // namespace rw
