// GuiSystem: runs the immediate-mode GUI each frame as "input in, list of draw commands
// out". gui() runs every onGui hook twice: a layout pass, then a repaint pass that
// records the draw commands. A click (mouse button 0 released this frame) is consumed by
// the first button whose rectangle holds it, in whichever pass that is, so it is never
// seen twice. A button drawn smaller than a thumb (44 points either way) also takes a
// click in its touch area, grown about its middle to that size, unless the click lies on
// another button. The last repaint pass's commands are what the window build draws and what
// the `gui` probe reports. Rectangles are GUI pixels (points, Gui.h), origin top-left, y down.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/GuiSkin.h"

namespace rw {

class Engine;

struct GuiCommand {
  std::string kind;  // "label", "button", "texture", "box"
  Rect rect;
  std::string text;
  std::string align;
  int32_t fontSize = 14;
  std::string texture;               // asset name, empty when none
  Color color = Color::white();      // the GUI colour tint in force
  Color textColor = Color::white();  // the style's text colour (before the tint)
};

// The probe's shape: {"kind", "rect": [x, y, w, h], "text", "align", "fontSize",
// "texture", "color": [r, g, b, a]}, without the keys that do not apply to the kind.
nlohmann::json guiCommandJson(const GuiCommand& c);

class GuiSystem : public Subsystem {
 public:
  GuiSystem();
  // The engine's GUI system, or null when none is installed.
  static GuiSystem* current();
  bool gui() override;
  // The commands of the last repaint pass.
  const std::vector<GuiCommand>& commands() const { return last_; }
  // The first button of the last repaint pass with this label; null when none.
  const GuiCommand* findButton(const std::string& text) const;
  // The skin used when Gui::skin is unset; its styles persist across frames.
  GuiSkin& defaultSkin() { return *defaultSkin_; }

  // Used by Gui.
  bool repaintPass() const { return repaint_; }
  void record(GuiCommand c);
  // True once for the click of this frame when it lies in r (or in r's touch area, and on
  // no button of the last frame).
  bool consumeClick(const Rect& r);
  // A button's rectangle grown about its middle to a thumb's size where it is smaller.
  static Rect touchArea(const Rect& r);
  static constexpr float kTouchPoints = 44;
  bool pointerInside(const Rect& r) const;

 private:
  Vec2 guiMouse(Engine& engine) const;
  std::vector<GuiCommand> building_, last_;
  std::shared_ptr<GuiSkin> defaultSkin_;
  bool repaint_ = false;
  bool clickPending_ = false;
  Vec2 clickPoint_{};
  Vec2 mouse_{};
};

// Adds the GUI subsystem and registers the "gui" probe.
GuiSystem& installGui(Engine& engine);

}  // namespace rw
