// UiLayout: where each interface element goes on the screen it is on.
//
// A canvas lays its elements out in the screen's safe area (the screen less a phone's notch,
// corners and home bar) at its unit: the pixels a canvas unit takes, so that its reference
// frame (1280 x 720 units) just fits the safe area; on a 1280 x 720 window one unit is one
// pixel. An element is placed in the frame its parent gives it (UiRect: anchors, size,
// offset, pivot). Two things hold whatever the screen: a button is never smaller than the
// canvas's touch size (44 points each way unless the canvas says otherwise: it grows about
// its middle), and a text is never smaller than its own minimum (UiText::minFontSize), both
// in points, so they are sizes on the glass, not fractions of the screen. A panel with a
// UiFit gives its children a frame of its own: clear of the ad banner and of what it is told
// to avoid, scaled down when its content would not fit (UiFit.h). On a short screen (a phone
// held sideways: a safe area under the canvas's compactBelow points tall) an element with a
// UiCompact is placed by it instead of by its UiRect.
//
// Nothing is kept between calls: a placement is worked out from the live objects each time
// it is asked for, so code that moves an element sees it moved at once. A whole frame is
// laid out once, top down, by UiSystem for drawing and for the scripted runs' `ui` read-out.
#pragma once

#include "platform/core/Math.h"

namespace rw {

class Canvas;
class Engine;
class SceneObject;
class UiButton;
class UiCompact;
class UiFit;
class UiImage;
class UiRect;
class UiText;

// The interface's components on one object, found in one pass over its components (the
// layout asks for several of them for every element of every frame).
struct UiParts {
  UiRect* rect = nullptr;
  UiImage* image = nullptr;
  UiText* text = nullptr;
  UiButton* button = nullptr;
  UiFit* fit = nullptr;
  UiCompact* compact = nullptr;
  const Canvas* canvas = nullptr;
  explicit UiParts(const SceneObject& o);
};

// Where the children of an element are placed: a rectangle in pixels (origin bottom-left),
// the pixels per canvas unit, the canvas above them (null when there is none), and whether
// the canvas is on a short screen, where elements with a UiCompact take its placement.
struct UiFrame {
  Rect rect;
  float unit = 1;
  const Canvas* canvas = nullptr;
  bool compact = false;
};

// A placement as a UiRect (or a UiCompact) gives it.
struct UiAnchoring {
  Vec2 anchorMin, anchorMax, pivot, offset, size;
};

struct UiPlacement {
  Rect rect;         // the element on the screen, grown to a touch target when it is a button
  float unit = 1;    // pixels per canvas unit of its sizes and its text
  UiFrame children;  // where its children go
};

namespace uilayout {

// The frame of a canvas object's children: the safe area at the canvas's unit.
UiFrame canvasFrame(const Canvas& canvas);
// The frame of elements on no canvas: the whole screen at the default canvas's unit.
UiFrame screenFrame(Engine& engine);
// The frame an object's children are placed in (a canvas, an element, or an object in
// between that passes its parent's frame on). The whole screen for objects on no canvas.
UiFrame childFrame(const SceneObject& o);
// An element placed in its parent's frame.
UiPlacement place(const SceneObject& o, const UiRect& rect, const UiFrame& parent);
UiPlacement place(const SceneObject& o, const UiParts& parts, const UiFrame& parent);
// The same, its parent's frame worked out from the objects above it.
UiPlacement placement(const SceneObject& o, const UiRect& rect);
// The placement in effect in a frame: the UiCompact's on a short screen, else the UiRect's.
UiAnchoring anchoring(const UiRect& rect, const UiFrame& frame);
UiAnchoring anchoring(const UiParts& parts, const UiFrame& frame);
// The rectangle a UiRect's anchors, size, offset and pivot give in a frame (no growth).
Rect anchored(const UiRect& rect, const UiFrame& frame);
// The drawn height of a text placed at `unit`, in pixels.
float textPixels(const UiText& text, float unit, float density);
// Stretched in some direction: its extent follows its parent's rather than its own size.
bool stretched(const UiAnchoring& placement);
bool overlaps(const Rect& a, const Rect& b);
// `r` grown about its middle to at least `least` each way (a touch target's least size).
Rect grownAbout(Rect r, float least);
Rect bounds(const Rect& a, const Rect& b);

}  // namespace uilayout
}  // namespace rw
