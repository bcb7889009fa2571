// The immediate-mode GUI: onGui hooks call these functions to draw labels, buttons
// and textures. Each frame runs a layout pass and a repaint pass (GuiSystem); a click
// is seen by one button only. Rectangles are GUI pixels, origin top-left, y down: points of
// the screen (a CSS pixel in the page, a window coordinate on the desktop), so a label is as
// large on a dense phone screen as on a plain one; on a plain screen they are its pixels.
// Gui::color and Gui::skin return to white and the default skin at the start of every
// pass, so one component's tint never leaks into another's next frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/AppServices.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/GuiSkin.h"
#include "platform/ui/GuiSystem.h"

namespace rw {

class Gui {
 public:
  static void label(Rect r, const std::string& text);
  static void label(Rect r, const std::string& text, const GuiStyle& style);
  // True in the pass that takes this frame's click inside r.
  static bool button(Rect r, const std::string& text);
  static bool button(Rect r, const std::string& text, const GuiStyle& style);
  static bool button(Rect r, const std::shared_ptr<Texture>& image);
  // Stretched to fill r; nothing is drawn for a null texture.
  static void drawTexture(Rect r, const std::shared_ptr<Texture>& texture);
  static void box(Rect r, const std::string& text);
  // Tint applied to everything drawn after it is set (until changed).
  static Color color;
  // The skin in use; the engine's default when null.
  static std::shared_ptr<GuiSkin> skin;
  static GuiSkin& currentSkin();
  // Screen size in GUI pixels, for layouts that depend on it.
  static Vec2 screenSize();
  // The safe area's insets in GUI pixels (a phone's notch and home bar).
  static ScreenInsets safeArea();
  // Screen pixels per GUI pixel: what turns a screen position (a projection, a touch) into the
  // GUI's.
  static float pixelsPerPoint();
};

}  // namespace rw
