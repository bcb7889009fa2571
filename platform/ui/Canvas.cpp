#include "platform/ui/Canvas.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace rw {

Vec2 Canvas::screenSize() const { return engine().app().screenSize(); }

float Canvas::scale() const { return referenceSize.y > 0 ? screenSize().y / referenceSize.y : 1.f; }

}  // namespace rw
