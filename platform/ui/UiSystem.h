// UiSystem: delivers pointer presses to UI elements. In the window build the mouse
// (touch 0) is the UI pointer and is hit-tested against the UiRects of active
// elements with a UiButton or a raycast-target UiImage, topmost first; scripted runs
// name the element directly. Events queued during a frame are delivered at the start
// of the next one, before any hook runs.
//
// Delivery: Down gives the button its pressed look, calls onPointerDown bindings and
// sends "OnPointerDown" to the element's object; Up does the same with onPointerUp and
// "OnPointerUp"; Click is Down, Up, then the onClick bindings. An element that is not
// active, or whose button is not interactable or disabled, ignores the pointer.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace rw {

enum class PointerEventKind { Down, Up, Click };

class UiSystem : public Subsystem {
 public:
  // The engine's UI system, or null when none is installed.
  static UiSystem* current();
  void beginFrame() override;
  void queue(SceneObject& element, PointerEventKind kind);
  // True while the pointer is held on a UI element (the game should not also treat the
  // press as a tap on the world).
  bool pointerOverUi() const { return pointerOverUi_; }
  // The topmost active element under a screen point (pixels, origin bottom-left) that
  // takes the pointer; null when none.
  SceneObject* hitTest(Engine& engine, Vec2 point) const;

 private:
  void deliver(SceneObject& element, PointerEventKind kind);
  void press(SceneObject& element);
  void release(SceneObject& element, bool clicked);
  void hitTestMouse(Engine& engine);
  struct Pending {
    Ref<SceneObject> element;
    PointerEventKind kind;
    bool clickOnRelease = false;  // a mouse release over the element it pressed
  };
  std::vector<Pending> pending_;
  Ref<SceneObject> pressedByMouse_;
  bool pointerOverUi_ = false;
};

// Queues a pointer event on a UI element for the next frame (scripted runs, tests).
void uiPointerEvent(Engine& engine, SceneObject& element, PointerEventKind kind);

// Adds the UI subsystem.
UiSystem& installUi(Engine& engine);

}  // namespace rw
