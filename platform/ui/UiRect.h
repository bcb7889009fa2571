// UiRect: where a UI element sits. Positions are in canvas units (UiLayout.h: the canvas's
// reference frame of 1280 x 720 units fits the screen's safe area). Anchors are fractions of
// the parent rectangle (0,0 bottom-left .. 1,1 top-right); the element's rectangle is the
// anchor box grown by `size` and moved by `offset`, placed by its pivot. The parent
// rectangle is the nearest UiRect above the element, or the canvas's safe area for an
// element on (or directly under) a canvas; a panel with a UiFit gives its children a frame of
// its own.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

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
  // Where it is and how its children are placed, as laid out now.
  UiPlacement placement() const;
  // The frame it is placed in (its parent's), and so the pixels per unit of its offset.
  UiFrame frame() const;
  // The rectangle's corners (bottom-left, bottom-right, top-right, top-left) as drawn: turned
  // about the pivot by the object's rotation about the screen axis (counter-clockwise for
  // a positive turn), as the speedometer's needle is. Unturned, the rectangle's corners.
  std::array<Vec2, 4> screenQuad() const;
  std::array<Vec2, 4> quadOf(const Rect& placed) const;
};

}  // namespace rw
