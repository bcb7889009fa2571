// UiCompact: where an element goes on a short screen instead (a phone held sideways, whose
// safe area is under the canvas's compactBelow points tall): the same placement as a
// UiRect's (anchors, pivot, offset, size, in canvas units), taken in place of the UiRect's
// own. An element that fits both kinds of screen needs none.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class UiCompact : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{100.f, 30.f};
};

}  // namespace rw
