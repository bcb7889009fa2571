/*
 * Turns mouse and touch input into pointer events on interface elements and, while listing is on,
 * records what a frame draws. beginFrame samples the pointers, follows each one against the
 * element under it and queues the resulting events in pending_, then empties that queue into the
 * buttons' bindings and the objects' message handlers. Events sent through uiPointerEvent join the
 * same queue. pointers_ remembers, until a pointer lifts, what it is over and what it holds.
 * render lays the canvases out top down into drawn_, which the "ui" probe reads.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/AppServices.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Probe.h"
#include "platform/core/TypeCodecs.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"

namespace rw {

namespace {

// The element takes pointer presses at all (it may still ignore them when disabled).
bool takesPointer(const SceneObject& o) {
  if (!o.getComponent<UiRect>()) return false;
  // interactable is not asked here: a greyed button still covers what lies under it, so a press
  // does not fall through to that.
  if (auto* b = o.getComponent<UiButton>(); b && b->enabled()) return true;
  auto* img = o.getComponent<UiImage>();
  return img && img->enabled() && img->raycastTarget;
}

// Depth first, parents before children: the last hit in this order is on top.
void collectHits(SceneObject& o, Vec2 point, SceneObject*& top) {
  if (!o.activeInHierarchy()) return;
  if (takesPointer(o) && o.getComponent<UiRect>()->screenRect().contains(point)) top = &o;
  // Children are tried even when the parent was missed, since they may stick out of its rectangle.
  for (size_t i = 0; i < o.childCount(); ++i) collectHits(*o.child(i), point, top);
}

bool ignoresPointer(const SceneObject& o) {
  if (!o.activeInHierarchy()) return true;
  auto* b = o.getComponent<UiButton>();
  // An active element without a button does not ignore the pointer, so a plain image still gets
  // the messages.
  return b && (!b->interactable || !b->enabled());
}

void invokeAll(const std::vector<UiBinding>& bindings) {
  // Copy: a bound operation may change the button's bindings.
  const std::vector<UiBinding> calls = bindings;
  for (const UiBinding& b : calls) b.invoke();
}

}  // namespace

UiSystem* UiSystem::current() {
  return Engine::exists() ? Engine::current().subsystem<UiSystem>() : nullptr;
}

void UiSystem::queue(SceneObject& element, PointerEventKind kind) {
  // Nothing is delivered here; the event waits for beginFrame to empty the queue.
  pending_.push_back({Ref<SceneObject>(&element), kind});
}

std::vector<Canvas*> UiSystem::canvasesInOrder(Engine& engine) {
  std::vector<Canvas*> canvases = engine.findComponents<Canvas>();
  // A canvas nested in another is reached through its parent's tree.
  std::erase_if(canvases, [](Canvas* c) {
    // The search starts at the parent so that a canvas does not find itself.
    SceneObject* p = c->object().parent();
    return !c->enabled() || (p && p->getComponentInParent<Canvas>());
  });
  // Ascending, so the canvas with the highest sortOrder is searched last and wins the hit test.
  // The stable sort leaves equal ones in the order they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

SceneObject* UiSystem::hitTest(Engine& engine, Vec2 point) const {
  SceneObject* top = nullptr;
  for (Canvas* c : canvasesInOrder(engine)) collectHits(c->object(), point, top);
  return top;
}

void UiSystem::listDrawn(bool on) {
  listing_ = on;
  if (!on) drawn_.clear();
}

void UiSystem::render() {
  if (!listing_) return;
  drawn_.clear();
  Engine& engine = Engine::current();
  for (Canvas* c : canvasesInOrder(engine))
    if (c->object().activeInHierarchy()) layOut(c->object(), uilayout::canvasFrame(*c));
}

void UiSystem::layOut(SceneObject& o, const UiFrame& frame) {
  // The element's own flag is enough: render starts at canvases active in the hierarchy, and the
  // walk stops at the first inactive object.
  if (!o.activeSelf()) return;
  // An object with neither a UiRect nor a Canvas hands its parent's frame on unchanged.
  UiFrame children = frame;
  const UiParts parts(o);
  if (parts.rect) {
    const UiPlacement p = uilayout::place(o, parts, frame);
    children = p.children;
    UiImage* image = parts.image && parts.image->enabled() ? parts.image : nullptr;
    UiText* shown =
        parts.text && parts.text->enabled() && !parts.text->text.empty() ? parts.text : nullptr;
    if (image || shown) {
      // Added before the children are visited, so the list runs from back to front. The text is
      // sized by the element's own unit, not by the one a UiFit may give its children.
      UiDrawn d{Ref<SceneObject>(&o),
                p.rect,
                image ? parts.rect->quadOf(p.rect) : std::array<Vec2, 4>{},
                Ref<UiImage>(image),
                Ref<UiText>(shown),
                shown ? uilayout::textPixels(*shown, p.unit, o.engine().app().pixelDensity()) : 0.f,
                parts.button && parts.button->enabled()};
      drawn_.push_back(std::move(d));
    }
  } else if (parts.canvas) {
    children = uilayout::canvasFrame(*parts.canvas);
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* c = o.child(i)) layOut(*c, children);
}

bool UiSystem::pointerOverUi() const {
  // Only a pointer holding an element counts, not one that merely passes over.
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [](const auto& entry) { return bool(entry.second.pressed); });
}

std::vector<UiSystem::PointerSample> UiSystem::samplePointers(const Input& in) const {
  std::vector<PointerSample> samples;
  auto fromTouch = [](const Touch& t) {
    PointerSample s{t.fingerId, t.position};
    s.began = t.phase == TouchPhase::Began;
    s.cancelled = t.phase == TouchPhase::Cancelled;
    s.lifted = s.cancelled || t.phase == TouchPhase::Ended;
    return s;
  };
  // The mouse is touch 0: its button and the touch make one pointer, however many of the
  // two the platform reports.
  const Touch* touch0 = nullptr;
  for (const Touch& t : in.touches())
    if (t.fingerId == 0) touch0 = &t;
  // The frame of the release counts too, or the lift would not be seen. With no button and no
  // touch 0 there is no sample, so a mouse that only hovers sends no Enter or Exit.
  const bool mouse = in.getMouseButtonDown(0) || in.getMouseButton(0) || in.getMouseButtonUp(0);
  if (touch0 || mouse) {
    PointerSample s = touch0 ? fromTouch(*touch0) : PointerSample{0, in.mousePosition()};
    s.began = s.began || in.getMouseButtonDown(0);
    s.lifted = s.lifted || in.getMouseButtonUp(0);
    // A mouse button going up outweighs a cancelled touch 0, so that lift can still click.
    s.cancelled = s.cancelled && !in.getMouseButtonUp(0);
    samples.push_back(s);
  }
  for (const Touch& t : in.touches())
    if (t.fingerId != 0) samples.push_back(fromTouch(t));
  return samples;
}

bool UiSystem::heldByAnother(int id, const SceneObject* element) const {
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& entry) {
    return entry.first != id && entry.second.pressed.get() == element;
  });
}

void UiSystem::moveOver(Pointer& p, SceneObject* element) {
  // Staying on the same element sends nothing; otherwise Exit is queued ahead of Enter.
  if (p.over.get() == element) return;
  if (SceneObject* old = p.over.get())
    pending_.push_back({Ref<SceneObject>(old), PointerEventKind::Exit});
  if (element) pending_.push_back({Ref<SceneObject>(element), PointerEventKind::Enter});
  p.over = element;
}

void UiSystem::pressWith(int id, Pointer& p, SceneObject* element) {
  // Else the element it held would never hear its pointer-up and stay pressed.
  RW_ASSERT(!p.pressed, "a pointer lets go of what it holds before it presses again");
  // Recorded even when another finger already holds the element, so that the last one to lift
  // sends the pointer-up.
  p.pressed = element;
  // A button already held by another finger stays down; only the first press reaches it.
  if (element && !heldByAnother(id, element))
    pending_.push_back({Ref<SceneObject>(element), PointerEventKind::Down});
}

void UiSystem::releaseFrom(int id, Pointer& p, bool clicked) {
  SceneObject* element = p.pressed.get();
  // With fingers A and B on one button, A's press sends Down and B's nothing; if A lifts first
  // that is silent too, and B's lift sends Up, with B deciding whether it was a click.
  p.pressed.reset();
  if (element && !heldByAnother(id, element))
    pending_.push_back({Ref<SceneObject>(element), PointerEventKind::Up, clicked});
}

void UiSystem::track(Engine& engine, const PointerSample& sample) {
  Pointer& p = pointers_[sample.id];
  // Tested once per sample, and both the press and the click go by this result. A press happens
  // only when the pointer begins, so sliding back onto a button does not press it again.
  SceneObject* hit = hitTest(engine, sample.position);
  if (sample.began) {
    moveOver(p, hit);
    if (p.pressed) releaseFrom(sample.id, p, false);  // its lift was never reported
    pressWith(sample.id, p, hit);
  } else {
    // Sliding off a button lets go of it, as a finger leaving a hold button must.
    if (p.pressed && p.pressed.get() != hit) releaseFrom(sample.id, p, false);
    moveOver(p, hit);
  }
  // A tap that begins and lifts within one sample gets through both parts: pressed above, then
  // released here as a click.
  if (!sample.lifted) return;
  if (p.pressed) releaseFrom(sample.id, p, !sample.cancelled && p.pressed.get() == hit);
  moveOver(p, nullptr);
  // Must come last, since p refers to the entry being erased.
  pointers_.erase(sample.id);
}

void UiSystem::beginFrame() {
  Engine& engine = Engine::current();
  for (const PointerSample& sample : samplePointers(engine.input())) track(engine, sample);
  std::vector<Pending> events;
  // Swapped out first, because handlers may queue more events while the loop runs; those wait for
  // the next frame.
  events.swap(pending_);
  for (const Pending& p : events) {
    SceneObject* o = p.element.get();
    if (!o) continue;
    // Up skips deliver(), which would release without the click.
    if (p.kind == PointerEventKind::Up)
      release(*o, p.clickOnRelease);
    else
      deliver(*o, p.kind);
  }
  // Typing ends with its entry out of sight (its panel closed), where it cannot follow.
  blurHiddenTextEntry();
}

void UiSystem::deliver(SceneObject& element, PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: press(element); break;
    case PointerEventKind::Up: release(element, false); break;
    case PointerEventKind::Click:
      press(element);
      release(element, true);
      break;
    case PointerEventKind::Enter: cross(element, "OnPointerEnter"); break;
    case PointerEventKind::Exit: cross(element, "OnPointerExit"); break;
  }
}

void UiSystem::cross(SceneObject& element, const char* message) {
  if (!ignoresPointer(element)) element.engine().sendMessage(element, message);
}

void UiSystem::press(SceneObject& element) {
  if (ignoresPointer(element)) return;
  // The bindings may destroy the element, so the message is sent only if it is still there.
  Ref<SceneObject> alive(&element);
  if (auto* b = element.getComponent<UiButton>()) {
    // Set before the bindings run, so they already see the button as pressed.
    b->pressed_ = true;
    invokeAll(b->onPointerDown);
  }
  if (alive) element.engine().sendMessage(element, "OnPointerDown");
}

void UiSystem::release(SceneObject& element, bool clicked) {
  Ref<SceneObject> alive(&element);
  // Cleared before the check below, so a button switched off while held does not stay pressed,
  // though its handlers are not called.
  if (auto* b = element.getComponent<UiButton>()) b->pressed_ = false;
  if (ignoresPointer(element)) return;
  if (auto* b = element.getComponent<UiButton>()) invokeAll(b->onPointerUp);
  if (alive) element.engine().sendMessage(element, "OnPointerUp");
  if (!clicked || !alive) return;
  // The pointer-up handlers may have switched the button off.
  if (auto* b = element.getComponent<UiButton>(); b && !ignoresPointer(element))
    invokeAll(b->onClick);
}

void uiPointerEvent(Engine& engine, SceneObject& element, PointerEventKind kind) {
  auto* ui = engine.subsystem<UiSystem>();
  if (!ui) {
    logError("Pointer event on " + element.path() + " dropped: no UI system is installed");
    return;
  }
  ui->queue(element, kind);
}

UiSystem& installUi(Engine& engine) {
  registerProbe("ui", [](Engine& e) {
    nlohmann::json out = nlohmann::json::array();
    auto* ui = e.subsystem<UiSystem>();
    // Gives an empty array until the UI system is installed, listing is switched on and a frame
    // has been rendered.
    if (!ui) return out;
    const float height = e.app().screenSize().y;
    for (const UiDrawn& d : ui->drawn()) {
      const SceneObject* o = d.object.get();
      if (!o) continue;
      const Rect& r = d.rect;
      // The read-out measures y from the top: at height 720, a rectangle at y 20 that is 44 tall
      // is reported at 656.
      out.push_back(
          {{"path", o->path()},
           {"rect",
            {Codec<float>::write(r.x), Codec<float>::write(height - r.y - r.height),
             Codec<float>::write(r.width), Codec<float>::write(r.height)}},
           {"button", d.button},
           {"textHeight", d.text ? nlohmann::json(Codec<float>::write(d.textPixels)) : nullptr}});
    }
    return out;
  });
  // The probe looks the system up on each call, so it can be registered before the system is
  // added.
  return engine.addSubsystem(std::make_unique<UiSystem>());
}

}  // namespace rw
