// The immediate-mode GUI: onGui hooks call these functions to draw labels, buttons
// and textures. Each frame runs a layout pass and a repaint pass; a click (mouse
// button 0 released inside a button's rectangle) is consumed by the first button that
// handles it, in whichever pass that is, so it is never seen twice. The repaint pass
// records a list of draw commands: the window build draws that list, and scripted runs
// read it as the `gui` trace. Rectangles are pixels, origin top-left, y down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rw {

struct GuiStyle {
  int32_t fontSize = 14;
  // "upper-left", "upper-center", ..., "lower-right" (as UiText).
  std::string alignment = "upper-left";
  Color textColor = Color::white();
  std::shared_ptr<Texture> background;  // drawn behind buttons and boxes when set
};

class GuiSkin : public Asset {
 public:
  using Asset::Asset;
  GuiStyle label;
  GuiStyle button{14, "middle-center", Color::white(), nullptr};
  GuiStyle box{14, "upper-center", Color::white(), nullptr};
};

struct GuiCommand {
  std::string kind;  // "label", "button", "texture", "box"
  Rect rect;
  std::string text;
  std::string align;
  int32_t fontSize = 14;
  std::string texture;  // asset name, empty when none
  Color color = Color::white();
};

class Gui {
 public:
  static void label(Rect r, const std::string& text);
  static void label(Rect r, const std::string& text, const GuiStyle& style);
  static bool button(Rect r, const std::string& text);
  static bool button(Rect r, const std::string& text, const GuiStyle& style);
  static bool button(Rect r, const std::shared_ptr<Texture>& image);
  static void drawTexture(Rect r, const std::shared_ptr<Texture>& texture);
  static void box(Rect r, const std::string& text);
  // Tint applied to everything drawn after it is set (until changed).
  static Color color;
  // The skin in use; the engine's default when null.
  static std::shared_ptr<GuiSkin> skin;
  static const GuiSkin& currentSkin();
  // Screen size in pixels, for layouts that depend on it.
  static Vec2 screenSize();
};

class GuiSystem : public Subsystem {
 public:
  static GuiSystem* current();
  bool gui() override;
  // The commands of the last repaint pass.
  const std::vector<GuiCommand>& commands() const { return last_; }

  // Used by Gui.
  bool repaintPass() const { return repaint_; }
  void record(GuiCommand c);
  bool consumeClick(const Rect& r);
  bool pointerInside(const Rect& r) const;

 private:
  std::vector<GuiCommand> building_, last_;
  bool repaint_ = false;
  bool clickPending_ = false;
  Vec2 clickPoint_{};
};

// Adds the GUI subsystem and registers the "gui" probe.
GuiSystem& installGui(Engine& engine);

}  // namespace rw
