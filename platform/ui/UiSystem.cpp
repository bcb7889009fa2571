#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace rw {

namespace {

// The element takes pointer presses at all (it may still ignore them when disabled).
bool takesPointer(const SceneObject& o) {
  if (!o.getComponent<UiRect>()) return false;
  if (auto* b = o.getComponent<UiButton>(); b && b->enabled()) return true;
  auto* img = o.getComponent<UiImage>();
  return img && img->enabled() && img->raycastTarget;
}

// Depth first, parents before children: the last hit in this order is on top.
void collectHits(SceneObject& o, Vec2 point, SceneObject*& top) {
  if (!o.activeInHierarchy()) return;
  if (takesPointer(o) && o.getComponent<UiRect>()->screenRect().contains(point)) top = &o;
  for (size_t i = 0; i < o.childCount(); ++i) collectHits(*o.child(i), point, top);
}

bool ignoresPointer(const SceneObject& o) {
  if (!o.activeInHierarchy()) return true;
  auto* b = o.getComponent<UiButton>();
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
  pending_.push_back({Ref<SceneObject>(&element), kind});
}

SceneObject* UiSystem::hitTest(Engine& engine, Vec2 point) const {
  std::vector<Canvas*> canvases = engine.findComponents<Canvas>();
  // A canvas nested in another is reached through its parent's tree.
  std::erase_if(canvases, [](Canvas* c) {
    SceneObject* p = c->object().parent();
    return !c->enabled() || (p && p->getComponentInParent<Canvas>());
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  SceneObject* top = nullptr;
  for (Canvas* c : canvases) collectHits(c->object(), point, top);
  return top;
}

void UiSystem::hitTestMouse(Engine& engine) {
  const Input& in = engine.input();
  if (in.getMouseButtonDown(0)) {
    if (SceneObject* hit = hitTest(engine, in.mousePosition())) {
      pressedByMouse_ = hit;
      pending_.push_back({Ref<SceneObject>(hit), PointerEventKind::Down});
    }
  }
  if (in.getMouseButtonUp(0) && pressedByMouse_) {
    SceneObject* pressed = pressedByMouse_.get();
    const bool over = hitTest(engine, in.mousePosition()) == pressed;
    pending_.push_back({Ref<SceneObject>(pressed), PointerEventKind::Up, over});
    pressedByMouse_.reset();
  }
  pointerOverUi_ = pressedByMouse_ && in.getMouseButton(0);
}

void UiSystem::beginFrame() {
  Engine& engine = Engine::current();
  hitTestMouse(engine);
  std::vector<Pending> events;
  events.swap(pending_);
  for (const Pending& p : events) {
    SceneObject* o = p.element.get();
    if (!o) continue;
    if (p.kind == PointerEventKind::Up)
      release(*o, p.clickOnRelease);
    else
      deliver(*o, p.kind);
  }
}

void UiSystem::deliver(SceneObject& element, PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: press(element); break;
    case PointerEventKind::Up: release(element, false); break;
    case PointerEventKind::Click:
      press(element);
      release(element, true);
      break;
  }
}

void UiSystem::press(SceneObject& element) {
  if (ignoresPointer(element)) return;
  Ref<SceneObject> alive(&element);
  if (auto* b = element.getComponent<UiButton>()) {
    b->pressed_ = true;
    invokeAll(b->onPointerDown);
  }
  if (alive) element.engine().sendMessage(element, "OnPointerDown");
}

void UiSystem::release(SceneObject& element, bool clicked) {
  Ref<SceneObject> alive(&element);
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

UiSystem& installUi(Engine& engine) { return engine.addSubsystem(std::make_unique<UiSystem>()); }

}  // namespace rw
