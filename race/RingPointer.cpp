#include "race/RingPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "race/CourseMarks.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {

bool inside(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

// The craft's own hierarchy: a root whose first child is tagged Player.
bool partOfCraft(const SceneObject& o) {
  Transform* first = o.transform().root()->child(0);
  return first && first->object().compareTag("Player");
}

Vec2 unit(Vec2 v) { return v / v.length(); }

constexpr float kCoverEdge = 6;  // canvas units

float canvasScale(const SceneObject& o) {
  const Canvas* canvas = o.getComponentInParent<Canvas>();
  return canvas ? canvas->scale() : 1.f;
}

}  // namespace

size_t RingPointer::spriteFor(float degrees, size_t count) {
  if (count == 0) return 0;
  const float step = 360.f / static_cast<float>(count);
  const float turns = std::round(degrees / step);
  const long k = static_cast<long>(turns) % static_cast<long>(count);
  return static_cast<size_t>(k < 0 ? k + static_cast<long>(count) : k);
}

void RingPointer::onStart() {
  // The interface is laid out once: gather its pictures now, see which show each frame.
  pictures_.clear();
  SceneObject* root = interfaceRoot.get();
  const SceneObject* own = arrow ? &arrow->object() : nullptr;
  std::vector<SceneObject*> pending;
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    if (o == own) continue;
    if (auto* image = o->getComponent<UiImage>(); image && o->getComponent<UiRect>())
      pictures_.push_back({image, {}});
    for (Transform* c : o->transform().children()) pending.push_back(&c->object());
  }
  laidOutFor_ = {};
}

std::vector<Rect> RingPointer::covers() {
  // Where each picture sits changes only with the screen's size.
  const Vec2 screen = engine().app().screenSize();
  if (screen != laidOutFor_) {
    for (Picture& p : pictures_)
      if (const UiImage* image = p.image.get())
        p.rect = image->object().getComponent<UiRect>()->screenRect();
    laidOutFor_ = screen;
  }
  std::vector<Rect> out;
  for (const Picture& p : pictures_) {
    const UiImage* image = p.image.get();
    if (!image || !image->enabled() || image->color.a <= 0.05f ||
        !image->object().activeInHierarchy())
      continue;
    if (p.rect.width * p.rect.height < screen.x * screen.y / 2) out.push_back(p.rect);
  }
  return out;
}

bool RingPointer::blocked(Vec3 eye, Vec3 mark) {
  Vec3 from = eye;
  for (int i = 0; i < 4; ++i) {
    const Vec3 to = mark - from;
    const float left = to.length();
    if (left < 1.f) return false;
    RaycastHit hit;
    // The last metre is the mark's own: a gate's posts do not hide the gate.
    if (!Physics::raycast(from, to, hit, left - 1.f)) return false;
    if (!hit.object || !partOfCraft(*hit.object)) return true;
    from = hit.point + to * (0.05f / left);
  }
  return false;
}

RingPointer::View RingPointer::look(const Camera& camera, Vec3 mark,
                                    const std::vector<Rect>& hiding, Vec2& screen) const {
  const CameraView v = camera.view();
  const Vec3 s = camera.worldToScreenPoint(mark);
  const Rect px = v.pixelRect;
  const Vec2 centre{px.x + px.width / 2, px.y + px.height / 2};
  if (s.z <= v.nearClip) {
    // Behind the camera the projection flips: point along the mark's side instead.
    const Vec3 rel = mark - v.position;
    Vec2 d{Vec3::dot(rel, v.rotation * Vec3::right()), Vec3::dot(rel, v.rotation * Vec3::up())};
    if (d.length() < 1e-3f) d = {0, -1};
    screen = centre + unit(d) * (px.width + px.height);
    return View::Behind;
  }
  screen = {s.x, s.y};
  const float m = screenMargin * canvasScale(object());
  const Rect open{px.x + m, px.y + m, px.width - 2 * m, px.height - 2 * m};
  if (!inside(open, screen)) return View::OffScreen;
  // A mark this near a plate's or a button's edge counts as under it: the camera's shake
  // moves the picture a little after this look.
  const float edge = kCoverEdge * canvasScale(object());
  for (const Rect& r : hiding)
    if (inside({r.x - edge, r.y - edge, r.width + 2 * edge, r.height + 2 * edge}, screen))
      return View::Covered;
  if (blocked(v.position, mark)) return View::Blocked;
  return View::InView;
}

Rect RingPointer::footprint(Vec2 at) const {
  // The arrow and the distance under it, as `place` lays them out.
  Rect box{at.x, at.y, 0, 0};
  auto grow = [&box](const Rect& r) {
    const float x1 = std::max(box.x + box.width, r.x + r.width);
    const float y1 = std::max(box.y + box.height, r.y + r.height);
    box.x = std::min(box.x, r.x);
    box.y = std::min(box.y, r.y);
    box.width = x1 - box.x;
    box.height = y1 - box.y;
  };
  const float k = canvasScale(object());
  if (UiImage* a = arrow.get())
    if (auto* r = a->object().getComponent<UiRect>())
      grow({at.x - r->size.x * k / 2, at.y - r->size.y * k / 2, r->size.x * k, r->size.y * k});
  if (UiText* t = distance.get())
    if (auto* r = t->object().getComponent<UiRect>())
      grow({at.x + (r->offset.x - r->size.x / 2) * k, at.y + (r->offset.y - r->size.y / 2) * k,
            r->size.x * k, r->size.y * k});
  return box;
}

Vec2 RingPointer::clearOf(const std::vector<Rect>& hiding, Vec2 at, Vec2 towards) const {
  // Slide off each button or plate it lands on, sideways or upright, whichever is shorter,
  // always towards the middle of the screen so it never leaves the screen.
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (const Rect& r : hiding) {
      const Rect box = footprint(at);
      const float right = r.x + r.width - box.x, left = box.x + box.width - r.x;
      const float up = r.y + r.height - box.y, down = box.y + box.height - r.y;
      if (right <= 0 || left <= 0 || up <= 0 || down <= 0) continue;
      const float sideways = towards.x > at.x ? right : -left;
      const float upwards = towards.y > at.y ? up : -down;
      if (std::fabs(sideways) < std::fabs(upwards))
        at.x += sideways;
      else
        at.y += upwards;
      moved = true;
    }
    if (!moved) break;
  }
  return at;
}

void RingPointer::hide() {
  pointing_ = false;
  if (UiImage* a = arrow.get(); a && a->object().activeSelf()) a->object().setActive(false);
}

void RingPointer::place(Vec2 pixels, float degrees, float metres) {
  UiImage* a = arrow.get();
  if (!a) return;
  pointing_ = true;
  angle_ = degrees;
  SceneObject& o = a->object();
  if (!o.activeSelf()) o.setActive(true);
  if (!arrowSprites.empty()) a->sprite = arrowSprites[spriteFor(degrees, arrowSprites.size())];
  if (auto* rect = o.getComponent<UiRect>()) {
    const float scale = canvasScale(o);
    const SceneObject* parent = o.parent();
    const auto* pr = parent ? parent->getComponent<UiRect>() : nullptr;
    const Rect base = pr ? pr->screenRect() : Rect{};
    rect->offset = {(pixels.x - base.x) / scale, (pixels.y - base.y) / scale};
  }
  if (UiText* t = distance.get()) {
    char text[32];
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(metres)));
    t->text = text;
  }
}

void RingPointer::onLateFrame() {
  // Only seen: the arrow and its distance are laid out for the player's eyes.
  if (!RenderSystem::picturesSeen()) return;
  JetSkiControls* craft = controls.get();
  Camera* camera = Camera::main();
  CourseMark mark;
  // Only while racing: before the lights go out the hint cards and the lights hold the
  // screen, and after the gate there is no way left to show.
  const bool racing = !craft || craft->result().racing();
  if (!camera || !racing || !nextCourseMark(engine(), mark)) {
    view_ = View::InView;
    hide();
    return;
  }
  const Vec3 at = mark.transform->position();
  const std::vector<Rect> hiding = covers();
  Vec2 target;
  view_ = look(*camera, at, hiding, target);
  if (view_ == View::InView) {
    hide();
    return;
  }
  // The open part of the screen, clear of the plates above and the buttons below.
  const Rect px = camera->view().pixelRect;
  const float k = canvasScale(object());
  const Rect area{px.x + insetLeft * k, px.y + insetBottom * k,
                  px.width - (insetLeft + insetRight) * k,
                  px.height - (insetTop + insetBottom) * k};
  const Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
  Vec2 pos;
  if (inside(area, target)) {
    // Hidden in the open part: stand beside the mark, towards the middle, pointing at it.
    const Vec2 in = centre - target;
    pos = target + (in.length() > 1e-3f ? unit(in) : Vec2{0, 1}) * (besideMark * k);
  } else {
    // Out of it: where the line from the middle to the mark leaves the open part.
    const Vec2 d = target - centre;
    float t = 1;
    if (d.x != 0) t = std::min(t, (d.x > 0 ? area.width : -area.width) / 2 / d.x);
    if (d.y != 0) t = std::min(t, (d.y > 0 ? area.height : -area.height) / 2 / d.y);
    pos = centre + d * t;
  }
  pos.x = std::clamp(pos.x, area.x, area.x + area.width);
  pos.y = std::clamp(pos.y, area.y, area.y + area.height);
  pos = clearOf(hiding, pos, centre);
  const Vec2 way = target - pos;
  const float degrees = std::atan2(way.y, way.x) * kRad2Deg;
  const Vec3 from = craft ? craft->transform().position() : camera->transform().position();
  const float metres = std::hypot(at.x - from.x, at.z - from.z);
  place(pos, degrees, metres);
}

}  // namespace rw
