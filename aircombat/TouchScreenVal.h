// TouchScreenVal: one rectangular touch area of the player's on-screen controls, with a
// press query and a drag query. Not a component: each PlayerController owns four.
// Touch positions are pixels from the bottom-left; the drag anchor is kept with y from
// the top of the screen, so a finger moving up gives a negative drag y.
#pragma once

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace rw {

class TouchScreenVal {
 public:
  Rect AreaTouch;
  Vec2 controllerPositionTemp{};  // the drag anchor
  Vec2 controllerPositionNext{};  // the latest finger position
  Vec2 slideVal{};                // where the last finger in the area lay, scaled

  TouchScreenVal() = default;
  explicit TouchScreenVal(Rect area);

  // True when a finger in the area has just touched down or rests there this frame.
  bool OnTouchPress();
  // The drag of the last moving finger in the area this frame, in pixels; (0, 0) if none.
  // With `fixdrag` the anchor closes half the gap each frame, so the drag measures speed.
  Vec2 OnDragDirection(bool fixdrag);

 private:
  // Edges included on every side, as the on-screen areas meet at their borders.
  bool inside(Vec2 p) const;
  void slide(Vec2 p);
};

}  // namespace rw
