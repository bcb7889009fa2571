/*
 * Works out pixel rectangles from anchors, pivots, sizes and offsets, reading the live objects and
 * keeping nothing between calls. A frame travels down the tree: a canvas or the bare screen gives
 * the first one, place() sets an element in its parent's frame and returns the frame for its
 * children, and a UiFit may replace that last one. Code that walks top down hands the frames on
 * itself. placement() starts from a single element instead and climbs: it and childFrame call each
 * other until they reach a canvas or the root.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCompact.h"
#include "platform/ui/UiFit.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace rw {

UiParts::UiParts(const SceneObject& o) {
  // Exact types: the interface's components are not derived from.
  for (const auto& c : o.components()) {
    // When an object has two components of one type, the later one is kept.
    Component* p = c.get();
    const std::type_info& t = typeid(*p);
    if (t == typeid(UiRect))
      rect = static_cast<UiRect*>(p);
    else if (t == typeid(UiImage))
      image = static_cast<UiImage*>(p);
    else if (t == typeid(UiText))
      text = static_cast<UiText*>(p);
    else if (t == typeid(UiButton))
      button = static_cast<UiButton*>(p);
    else if (t == typeid(UiFit))
      fit = static_cast<UiFit*>(p);
    else if (t == typeid(UiCompact))
      compact = static_cast<UiCompact*>(p);
    else if (t == typeid(Canvas))
      canvas = static_cast<Canvas*>(p);
  }
}

namespace uilayout {

namespace {

Rect wholeScreen(Engine& engine) {
  const Vec2 s = engine.app().screenSize();
  return {0, 0, s.x, s.y};
}

// A button too small for a thumb grows about its middle to the canvas's touch size.
Rect grownToTouch(const SceneObject& o, const UiButton* button, Rect r, const UiFrame& parent) {
  if (!button || !button->enabled()) return r;
  // Off any canvas a default Canvas lends its touch size. At 44 points and density 3 the least
  // side is 132 pixels, so a 100 x 200 button becomes 132 x 200 and starts 16 pixels further left.
  const float points = parent.canvas ? parent.canvas->touchSize : Canvas{}.touchSize;
  return grownAbout(r, points * o.engine().app().pixelDensity());
}

}  // namespace

UiFrame canvasFrame(const Canvas& canvas) {
  AppServices& app = canvas.engine().app();
  const Vec2 screen = app.screenSize();
  const ScreenInsets& in = app.safeArea();
  // The origin is bottom-left, so the bottom inset is the y. A 2400 x 1080 screen with 100 off
  // each side and 60 off the bottom leaves {100, 60, 2200, 1020}.
  Rect safe{in.left, in.bottom, screen.x - in.left - in.right, screen.y - in.top - in.bottom};
  // Insets that leave nothing are a platform's mistake: the whole screen is used instead.
  if (safe.width <= 1 || safe.height <= 1) safe = {0, 0, screen.x, screen.y};
  // Compared in points: 1020 pixels at density 3 are 340 points, a short screen if compactBelow is
  // 400.
  const bool compact = safe.height / app.pixelDensity() < canvas.compactBelow;
  return {safe, canvas.unitFor(Vec2{safe.width, safe.height}), &canvas, compact};
}

UiFrame screenFrame(Engine& engine) {
  const Rect screen = wholeScreen(engine);
  // The short-screen flag stays false here, so a UiCompact has no effect off a canvas.
  return {screen, Canvas::unitFor(Canvas{}.referenceSize, {screen.width, screen.height}), nullptr};
}

UiFrame childFrame(const SceneObject& o) {
  // The canvas is asked first, so an object with both a Canvas and a UiRect gives the canvas's
  // frame.
  if (const auto* canvas = o.getComponent<Canvas>()) return canvasFrame(*canvas);
  if (const auto* rect = o.getComponent<UiRect>()) return placement(o, *rect).children;
  if (const SceneObject* parent = o.parent()) return childFrame(*parent);
  return screenFrame(o.engine());
}

UiAnchoring anchoring(const UiParts& parts, const UiFrame& f) {
  if (const UiCompact* c = parts.compact; c && f.compact && c->enabled())
    return {c->anchorMin, c->anchorMax, c->pivot, c->offset, c->size};
  // Callers must have made sure there is a UiRect; it is not checked here.
  const UiRect& r = *parts.rect;
  return {r.anchorMin, r.anchorMax, r.pivot, r.offset, r.size};
}

UiAnchoring anchoring(const UiRect& rect, const UiFrame& f) {
  return anchoring(UiParts(rect.object()), f);
}

namespace {
Rect anchoredBy(const UiAnchoring& r, const UiFrame& f) {
  const Rect& p = f.rect;
  const float x0 = p.x + r.anchorMin.x * p.width, x1 = p.x + r.anchorMax.x * p.width;
  const float y0 = p.y + r.anchorMin.y * p.height, y1 = p.y + r.anchorMax.y * p.height;
  // With both anchors at 0.5 in a frame 1280 wide at unit 1, size 100 and pivot 0.5 give x 590 and
  // width 100. With anchors 0 and 1, size -40 gives x 20 and width 1240, a margin of 20 each side.
  const float w = (x1 - x0) + r.size.x * f.unit;
  const float h = (y1 - y0) + r.size.y * f.unit;
  // The pivot sits at the same fraction of the anchor box, moved by the offset.
  const float px = x0 + (x1 - x0) * r.pivot.x + r.offset.x * f.unit;
  const float py = y0 + (y1 - y0) * r.pivot.y + r.offset.y * f.unit;
  return {px - r.pivot.x * w, py - r.pivot.y * h, w, h};
}
}  // namespace

Rect anchored(const UiRect& rect, const UiFrame& f) { return anchoredBy(anchoring(rect, f), f); }

UiPlacement place(const SceneObject& o, const UiParts& parts, const UiFrame& parent) {
  UiPlacement p;
  p.unit = parent.unit;
  if (parts.canvas) {
    // A canvas covers the screen whatever its own rectangle says.
    p.rect = wholeScreen(o.engine());
    p.children = canvasFrame(*parts.canvas);
    return p;
  }
  p.rect = grownToTouch(o, parts.button, anchoredBy(anchoring(parts, parent), parent), parent);
  // Set before the UiFit is asked, since frameFor takes the canvas and the short-screen flag from
  // it. Children of a button are laid out in its grown rectangle.
  p.children = {p.rect, parent.unit, parent.canvas, parent.compact};
  if (parts.fit && parts.fit->enabled()) p.children = parts.fit->frameFor(p);
  return p;
}

UiPlacement place(const SceneObject& o, const UiRect&, const UiFrame& parent) {
  return place(o, UiParts(o), parent);
}

UiPlacement placement(const SceneObject& o, const UiRect& rect) {
  const SceneObject* parent = o.parent();
  return place(o, rect, parent ? childFrame(*parent) : screenFrame(o.engine()));
}

float textPixels(const UiText& text, float unit, float density) {
  // Font size 20 at unit 0.5 gives 10 pixels; a minimum of 9 points at density 2 raises that to
  // 18.
  return std::max(static_cast<float>(text.fontSize) * unit, text.minFontSize * density);
}

bool stretched(const UiAnchoring& r) {
  return r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y;
}

Rect grownAbout(Rect r, float least) {
  if (r.width < least) {
    r.x -= (least - r.width) * 0.5f;
    r.width = least;
  }
  if (r.height < least) {
    r.y -= (least - r.height) * 0.5f;
    r.height = least;
  }
  return r;
}

bool overlaps(const Rect& a, const Rect& b) {
  // Strict comparisons: rectangles that only share an edge do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect bounds(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width);
  const float y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace uilayout
}  // namespace rw
