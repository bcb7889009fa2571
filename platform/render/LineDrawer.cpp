/*
 * Registers LineDrawer as a Component type with its points, space flag, widths and colours; a new
 * member needs its own entry here to be registered.
 */
#include "platform/render/LineDrawer.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(LineDrawer, Component, [](TypeBuilder<LineDrawer>& t) {
  t.field("positions", &LineDrawer::positions)
      .field("useWorldSpace", &LineDrawer::useWorldSpace)
      .field("startWidth", &LineDrawer::startWidth)
      .field("endWidth", &LineDrawer::endWidth)
      .field("startColor", &LineDrawer::startColor)
      .field("endColor", &LineDrawer::endColor);
})

}  // namespace rw
