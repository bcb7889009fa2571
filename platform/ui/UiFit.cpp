#include "platform/ui/UiFit.h"

#include <algorithm>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

namespace rw {

namespace {

using uilayout::bounds;
using uilayout::overlaps;

// The content of a panel laid out in a frame: every active element below `o` but the
// stretched pictures and containers and what the panel skips. `essential` marks what must
// stay clear of an obstacle: the texts and the buttons.
struct Content {
  std::vector<Rect> all, essential;
};

void gather(const SceneObject& o, const UiFrame& frame, const UiFit* fit, Content& out) {
  for (size_t i = 0; i < o.childCount(); ++i) {
    const SceneObject* c = o.child(i);
    if (!c || !c->activeSelf() || (fit && fit->skips(*c))) continue;
    const UiParts parts(*c);
    if (!parts.rect) {
      gather(*c, frame, fit, out);
      continue;
    }
    const UiPlacement p = uilayout::place(*c, parts, frame);
    const bool essential = parts.text || parts.button;
    if (essential || !uilayout::stretched(uilayout::anchoring(parts, frame)))
      out.all.push_back(p.rect);
    if (essential) out.essential.push_back(p.rect);
    gather(*c, p.children, fit, out);
  }
}

Rect boundsOf(const std::vector<Rect>& rects) {
  Rect box = rects.front();
  for (const Rect& r : rects) box = bounds(box, r);
  return box;
}

// An avoided element with everything inside it; panels that avoid each other stop at a depth.
void obstacleOf(const SceneObject& o, std::vector<Rect>& out) {
  static thread_local int depth = 0;
  if (depth > 4 || !o.activeInHierarchy()) return;
  ++depth;
  if (const auto* rect = o.getComponent<UiRect>()) {
    const UiPlacement p = rect->placement();
    Content inside{{p.rect}, {}};
    gather(o, p.children, nullptr, inside);
    out.push_back(boundsOf(inside.all));
  }
  --depth;
}

bool inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool hitsAny(const std::vector<Rect>& content, const Rect& obstacle) {
  return std::any_of(content.begin(), content.end(),
                     [&](const Rect& r) { return overlaps(r, obstacle); });
}

// Gives up the band of `area` from the obstacle to the nearer of its top and bottom edges.
Rect withoutBand(Rect area, const Rect& obstacle, float gap) {
  if (obstacle.center().y < area.center().y) {
    const float bottom = obstacle.y + obstacle.height + gap;
    area.height -= bottom - area.y;
    area.y = bottom;
  } else {
    area.height = obstacle.y - gap - area.y;
  }
  return area;
}

struct Fitted {
  UiFrame frame;
  Content content;  // where the content lands in it
};

// How far to move a span [lo, lo + size] the least so it lies within [from, from + room].
float intoSpan(float lo, float size, float from, float room) {
  if (size > room) return from + (room - size) / 2 - lo;
  if (lo < from) return from - lo;
  if (lo + size > from + room) return from + room - (lo + size);
  return 0;
}

// The panel's content laid out in `area` as its anchors place it there; while it does not
// fit, scaled down to its size about its own middle and moved the least way into it. A few
// rounds, since a button keeps its touch size however small the rest becomes: each takes off
// most of what is left over.
Fitted fitIn(const UiFit& fit, const UiFrame& area) {
  Fitted f{area, {}};
  constexpr int kRounds = 8;
  for (int round = 0; round <= kRounds; ++round) {
    f.content = {};
    gather(fit.object(), f.frame, &fit, f.content);
    if (f.content.all.empty() || round == kRounds) return f;
    const Rect box = boundsOf(f.content.all);
    if (inside(box, area.rect)) return f;
    const Rect& a = area.rect;
    // Aim a hair inside, so the rounds end inside rather than forever a little over.
    constexpr float kAim = 0.995f;
    const float k = std::min({1.f, box.width > a.width ? kAim * a.width / box.width : 1.f,
                              box.height > a.height ? kAim * a.height / box.height : 1.f});
    const Vec2 c = box.center();
    const float w = box.width * k, h = box.height * k;
    const Vec2 d{intoSpan(c.x - w / 2, w, a.x, a.width), intoSpan(c.y - h / 2, h, a.y, a.height)};
    const Rect& r = f.frame.rect;
    f.frame.rect = {c.x + (r.x - c.x) * k + d.x, c.y + (r.y - c.y) * k + d.y, r.width * k,
                    r.height * k};
    f.frame.unit *= k;
  }
  return f;
}

}  // namespace

bool UiFit::skips(const SceneObject& o) const {
  return std::any_of(skip.begin(), skip.end(),
                     [&](const Ref<SceneObject>& s) { return s.get() == &o; });
}

UiFrame UiFit::frameFor(const UiPlacement& panel) const {
  const UiFrame whole{panel.rect, panel.unit, panel.children.canvas, panel.children.compact};
  // Nothing of the panel goes under the banner; of an element it avoids, only its texts and
  // buttons need stay clear (a card's rim may pass under a caption).
  std::vector<Rect> obstacles = engine().app().keptAreas();
  const size_t kept = obstacles.size();
  for (const Ref<SceneObject>& a : avoid)
    if (const SceneObject* o = a.get()) obstacleOf(*o, obstacles);
  const float gap = margin * engine().app().pixelDensity();

  UiFrame area = whole;
  std::vector<bool> cut(obstacles.size(), false);
  Fitted fitted = fitIn(*this, area);
  // Each round gives up the bands of the obstacles the content still meets; there are few.
  for (size_t round = 0; round < obstacles.size(); ++round) {
    bool moved = false;
    for (size_t i = 0; i < obstacles.size(); ++i) {
      const auto& meeting = i < kept ? fitted.content.all : fitted.content.essential;
      if (cut[i] || !hitsAny(meeting, obstacles[i])) continue;
      cut[i] = true;
      const Rect rest = withoutBand(area.rect, obstacles[i], gap);
      if (rest.height <= 1) continue;
      area.rect = rest;
      moved = true;
    }
    if (!moved) break;
    fitted = fitIn(*this, area);
  }
  return fitted.frame;
}

}  // namespace rw
