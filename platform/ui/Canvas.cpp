/*
 * Works out how many screen pixels one canvas unit covers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"

namespace rw {

Vec2 Canvas::screenSize() const { return engine().app().screenSize(); }

float Canvas::scale() const { return uilayout::canvasFrame(*this).unit; }

float Canvas::unitFor(Vec2 reference, Vec2 area) {
  if (reference.x <= 0 || reference.y <= 0) return 1.f;
  // The smaller ratio keeps the whole frame inside: 1280x720 in 1920x1200 gives min(1.5, 1.67) =
  // 1.5.
  return std::min(area.x / reference.x, area.y / reference.y);
}

}  // namespace rw
