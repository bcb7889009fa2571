// UiSystem: delivers pointer presses to UI elements. Every touch is a pointer of its own
// (the mouse is touch 0, so the two are one pointer), hit-tested against the UiRects of
// active elements with a UiButton or a raycast-target UiImage, topmost first; scripted runs
// may also name an element directly. Events are delivered at the start of the frame after
// their input, before any hook runs.
//
// Per pointer: a press goes to the element under it; the element stays pressed until that
// pointer lifts (a click when it lifts over the element) or slides off it (a release, no
// click), so two fingers hold two buttons and lifting one releases only its own; a button
// under two fingers is released by the last. Crossing an element's edge sends
// "OnPointerEnter" / "OnPointerExit" to its object: a pointer enters where it touches down,
// as it slides, and exits where it lifts. A touch stays down until the list reports it ended
// or cancelled (a cancelled touch never clicks); the mouse is down while its left button is.
//
// Delivery: Down gives the button its pressed look, calls onPointerDown bindings and
// sends "OnPointerDown" to the element's object; Up does the same with onPointerUp and
// "OnPointerUp"; Click is Down, Up, then the onClick bindings. An element that is not
// active, or whose button is not interactable or disabled, ignores the pointer.
//
// Each frame it also lays the interface out once (UiLayout.h) into the list of what is drawn,
// in drawing order: what the window draws and what the scripted runs' `ui` read-out shows
// (only while one of them reads it).
#pragma once

#include <array>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/UiLayout.h"

namespace rw {

class Canvas;
class Engine;
class Input;
class SceneObject;

enum class PointerEventKind { Down, Up, Click, Enter, Exit };

class UiImage;
class UiText;

// One element drawn this frame: its picture and its text, where they go.
struct UiDrawn {
  Ref<SceneObject> object;
  Rect rect;                 // pixels, origin bottom-left
  std::array<Vec2, 4> quad;  // the picture's corners, turned with the object
  Ref<UiImage> image;        // null when it draws no picture
  Ref<UiText> text;          // null when it draws no text
  float textPixels = 0;
  bool button = false;
};

class UiSystem : public Subsystem {
 public:
  // The engine's UI system, or null when none is installed.
  static UiSystem* current();
  void beginFrame() override;
  void queue(SceneObject& element, PointerEventKind kind);
  // True while some pointer holds a UI element pressed (the game should not also treat the
  // press as a tap on the world).
  bool pointerOverUi() const;
  // The topmost active element under a screen point (pixels, origin bottom-left) that
  // takes the pointer; null when none.
  SceneObject* hitTest(Engine& engine, Vec2 point) const;
  // Lays the frame's interface out into drawn(), while someone reads the list (the window's
  // renderer, a scripted run); a run that only plays skips it.
  void render() override;
  const std::vector<UiDrawn>& drawn() const { return drawn_; }
  void listDrawn(bool on);
  // The canvases drawn, bottom first (nested ones are drawn with their parent's tree).
  static std::vector<Canvas*> canvasesInOrder(Engine& engine);

 private:
  // Where one pointer is this frame, and what it did since the last.
  struct PointerSample {
    int id = 0;
    Vec2 position;
    bool began = false, lifted = false, cancelled = false;
  };
  struct Pointer {
    Ref<SceneObject> pressed;  // the element it holds down
    Ref<SceneObject> over;     // the element under it
  };
  std::vector<PointerSample> samplePointers(const Input& in) const;
  void track(Engine& engine, const PointerSample& sample);
  void pressWith(int id, Pointer& p, SceneObject* element);
  void releaseFrom(int id, Pointer& p, bool clicked);
  void moveOver(Pointer& p, SceneObject* element);
  bool heldByAnother(int id, const SceneObject* element) const;
  void deliver(SceneObject& element, PointerEventKind kind);
  void press(SceneObject& element);
  void release(SceneObject& element, bool clicked);
  void cross(SceneObject& element, const char* message);
  struct Pending {
    Ref<SceneObject> element;
    PointerEventKind kind;
    bool clickOnRelease = false;  // a pointer lifted over the element it pressed
  };
  void layOut(SceneObject& o, const UiFrame& frame);
  std::vector<Pending> pending_;
  std::map<int, Pointer> pointers_;  // by touch id; 0 is also the mouse
  std::vector<UiDrawn> drawn_;
  bool listing_ = false;
};

// Queues a pointer event on a UI element for the next frame (scripted runs, tests).
void uiPointerEvent(Engine& engine, SceneObject& element, PointerEventKind kind);

// Adds the UI subsystem and registers the "ui" probe: the elements drawn in the last frame,
// each {"path", "rect": [x, y, w, h] (pixels, y down), "button", "textHeight": px or null}.
UiSystem& installUi(Engine& engine);

}  // namespace rw
