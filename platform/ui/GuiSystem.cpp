/*
 * Collects a frame's commands in building_ and swaps them into last_ once both passes have run, so
 * a hook that reads commands() or findButton() sees the previous frame. The click is a pending
 * flag and a point, sampled once before the passes. The first taker clears the flag, and the end
 * of gui() clears it as well, so a click nobody took does not reach a later frame.
 */
#include "platform/ui/GuiSystem.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Probe.h"
#include "platform/core/TypeCodecs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiLayout.h"

namespace rw {

nlohmann::json guiCommandJson(const GuiCommand& c) {
  nlohmann::json j;
  j["kind"] = c.kind;
  j["rect"] = {Codec<float>::write(c.rect.x), Codec<float>::write(c.rect.y),
               Codec<float>::write(c.rect.width), Codec<float>::write(c.rect.height)};
  if (c.kind != "texture") {
    j["text"] = c.text;
    j["align"] = c.align;
    j["fontSize"] = c.fontSize;
  }
  if (!c.texture.empty()) j["texture"] = c.texture;
  j["color"] = {Codec<float>::write(c.color.r), Codec<float>::write(c.color.g),
                Codec<float>::write(c.color.b), Codec<float>::write(c.color.a)};
  return j;
}

GuiSystem::GuiSystem() : defaultSkin_(std::make_shared<GuiSkin>("Default")) {}

GuiSystem* GuiSystem::current() {
  return Engine::exists() ? Engine::current().subsystem<GuiSystem>() : nullptr;
}

Vec2 GuiSystem::guiMouse(Engine& engine) const {
  const Vec2 m = engine.input().mousePosition();
  const float k = engine.app().pixelDensity();
  // Input measures y from the bottom, the GUI from the top. On a screen 800 pixels high at density
  // 2, a pointer at y = 200 becomes (800 - 200) / 2 = 300.
  return Vec2{m.x, engine.app().screenSize().y - m.y} / k;
}

bool GuiSystem::gui() {
  Engine& engine = Engine::current();
  mouse_ = guiMouse(engine);
  clickPending_ = engine.input().getMouseButtonUp(0);
  clickPoint_ = mouse_;
  for (bool repaint : {false, true}) {
    repaint_ = repaint;
    building_.clear();
    Gui::color = Color::white();
    Gui::skin.reset();
    engine.dispatchGui();
  }
  last_.swap(building_);
  building_.clear();
  repaint_ = false;
  clickPending_ = false;
  return true;
}

const GuiCommand* GuiSystem::findButton(const std::string& text) const {
  // With equal labels the first one recorded is returned. The pointer leads into last_, so it
  // holds only until the next gui().
  for (const GuiCommand& c : last_)
    if (c.kind == "button" && c.text == text) return &c;
  return nullptr;
}

void GuiSystem::record(GuiCommand c) {
  // Both passes call this, and dropping the layout pass's commands keeps each element in the list
  // once.
  if (repaint_) building_.push_back(std::move(c));
}

Rect GuiSystem::touchArea(const Rect& r) { return uilayout::grownAbout(r, kTouchPoints); }

bool GuiSystem::consumeClick(const Rect& r) {
  if (!clickPending_) return false;
  // Around a small button a thumb may land a little off it, unless it lands on another.
  const bool onIt = r.contains(clickPoint_);
  if (!onIt) {
    // A 20x20 button at (100, 100) has a touch area from 88 to 132 both ways, so a click at (95,
    // 110) can still be its own.
    if (!touchArea(r).contains(clickPoint_)) return false;
    // The last frame's buttons are searched because one declared later in this pass is not known
    // yet.
    for (const GuiCommand& c : last_)
      if (c.kind == "button" && c.rect.contains(clickPoint_)) return false;
  }
  clickPending_ = false;
  return true;
}

bool GuiSystem::pointerInside(const Rect& r) const { return r.contains(mouse_); }

GuiSystem& installGui(Engine& engine) {
  // The system is looked up each time the probe runs, so the probe holds no pointer to it and
  // gives an empty array when there is none.
  registerProbe("gui", [](Engine& e) {
    nlohmann::json out = nlohmann::json::array();
    if (auto* g = e.subsystem<GuiSystem>())
      for (const GuiCommand& c : g->commands()) out.push_back(guiCommandJson(c));
    return out;
  });
  return engine.addSubsystem(std::make_unique<GuiSystem>());
}

}  // namespace rw
