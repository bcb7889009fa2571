#include "platform/ui/UiRect.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace rw {

namespace {
constexpr float kReferenceHeight = 720.f;
}

Rect UiRect::parentRect(float& scale) const {
  const Vec2 screen = engine().app().screenSize();
  const Rect whole{0, 0, screen.x, screen.y};
  const Canvas* canvas = object().getComponentInParent<Canvas>();
  scale = canvas ? canvas->scale() : screen.y / kReferenceHeight;
  for (SceneObject* p = object().parent(); p; p = p->parent()) {
    if (p->getComponent<Canvas>() && !p->getComponent<UiRect>()) return whole;
    if (auto* r = p->getComponent<UiRect>()) return r->screenRect();
  }
  return whole;
}

Rect UiRect::screenRect() const {
  // A canvas covers the screen whatever its own rectangle says.
  if (object().getComponent<Canvas>()) {
    const Vec2 screen = engine().app().screenSize();
    return {0, 0, screen.x, screen.y};
  }
  float scale = 1.f;
  const Rect p = parentRect(scale);
  const float x0 = p.x + anchorMin.x * p.width, x1 = p.x + anchorMax.x * p.width;
  const float y0 = p.y + anchorMin.y * p.height, y1 = p.y + anchorMax.y * p.height;
  const float w = (x1 - x0) + size.x * scale;
  const float h = (y1 - y0) + size.y * scale;
  // The pivot sits at the same fraction of the anchor box, moved by the offset.
  const float px = x0 + (x1 - x0) * pivot.x + offset.x * scale;
  const float py = y0 + (y1 - y0) * pivot.y + offset.y * scale;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

std::array<Vec2, 4> UiRect::screenQuad() const {
  const Rect r = screenRect();
  const Vec2 about{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  const Quat turn = transform().rotation();
  std::array<Vec2, 4> out{Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                          Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
  for (Vec2& corner : out) {
    const Vec3 d = turn * Vec3{corner.x - about.x, corner.y - about.y, 0};
    corner = {about.x + d.x, about.y + d.y};
  }
  return out;
}

}  // namespace rw
