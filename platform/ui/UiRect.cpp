/*
 * Answers where a UiRect is by asking uilayout afresh at each call, and turns the rectangle's
 * corners for drawing.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Engine.h"

namespace rw {

UiPlacement UiRect::placement() const { return uilayout::placement(object(), *this); }

UiFrame UiRect::frame() const {
  if (const SceneObject* parent = object().parent()) return uilayout::childFrame(*parent);
  return uilayout::screenFrame(engine());
}

Rect UiRect::screenRect() const { return placement().rect; }

std::array<Vec2, 4> UiRect::screenQuad() const { return quadOf(screenRect()); }

// For {0, 0, 100, 20} with a centre pivot and a quarter turn counter-clockwise, corner (0, 0) lies
// (-50, -10) from the pivot, turns to (10, -50) and lands at (60, -40).
std::array<Vec2, 4> UiRect::quadOf(const Rect& r) const {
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
