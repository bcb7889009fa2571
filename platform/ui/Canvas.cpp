#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(Canvas, Component, [](TypeBuilder<Canvas>& t) {
  t.field("referenceSize", &Canvas::referenceSize).field("sortOrder", &Canvas::sortOrder);
})

Vec2 Canvas::screenSize() const { return engine().app().screenSize(); }

float Canvas::scale() const { return referenceSize.y > 0 ? screenSize().y / referenceSize.y : 1.f; }

}  // namespace rw
