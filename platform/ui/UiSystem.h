// UiSystem: delivers pointer presses to UI elements. In the window build the mouse
// (touch 0) is the UI pointer and is hit-tested against the UiRects of active
// elements with a UiButton or a raycast-target UiImage, topmost first; scripted runs
// name the element directly. Events queued during a frame are delivered at the start
// of the next one, before any hook runs.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace rw {

enum class PointerEventKind { Down, Up, Click };

class UiSystem : public Subsystem {
 public:
  static UiSystem* current();
  void beginFrame() override;
  void queue(SceneObject& element, PointerEventKind kind);
  // True while the pointer is held on a UI element (the game should not also treat the
  // press as a tap on the world).
  bool pointerOverUi() const { return pointerOverUi_; }

 private:
  void deliver(SceneObject& element, PointerEventKind kind);
  void hitTestMouse();
  struct Pending {
    Ref<SceneObject> element;
    PointerEventKind kind;
  };
  std::vector<Pending> pending_;
  Ref<SceneObject> pressedByMouse_;
  bool pointerOverUi_ = false;
};

// Queues a pointer event on a UI element for the next frame (scripted runs, tests).
void uiPointerEvent(Engine& engine, SceneObject& element, PointerEventKind kind);

UiSystem& installUi(Engine& engine);

}  // namespace rw
