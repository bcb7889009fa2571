/*
 * Turns one seeded stream of random draws into script commands, frame by frame. nextFrame gathers
 * key, pointer and click commands into one list, for the caller to run in that order. Held keys,
 * the mouse button and the touch carry over between calls, so a release follows an earlier press.
 * Since the choices share one generator, adding or moving a draw changes what a given seed plays
 * from there on.
 */
#include "tools/soak/RandomPlayer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiButton.h"

namespace rw::soak {

using nlohmann::json;

namespace {

// Keys the game listens to: steering, throttle, fire, the menus' Escape and Return.
const char* const kKeys[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "Return"};
constexpr float kScreenW = 1280, kScreenH = 720;

}  // namespace

std::string objectPath(const SceneObject& object) {
  std::string path;
  // Each parent's name goes in front, so Hand under Arm under Root gives /Root/Arm/Hand.
  for (const SceneObject* o = &object; o; o = o->parent()) path = "/" + o->name() + path;
  return path;
}

void RandomPlayer::pressKeys(std::vector<json>& out) {
  if (chance(0.08)) {
    const std::string key = kKeys[pick(std::size(kKeys))];
    auto it = std::find(held_.begin(), held_.end(), key);
    // A draw toggles the key: W goes down the first time it comes up and is released the next.
    const bool down = it == held_.end();
    if (down)
      held_.push_back(key);
    else
      held_.erase(it);
    out.push_back({{"key", key}, {"down", down}});
  }
  // Escape opens pause and quit dialogs; rarely, so play goes on between them.
  if (chance(0.004)) out.push_back({{"tap", "Escape"}});
}

void RandomPlayer::usePointer(std::vector<json>& out) {
  if (chance(0.1)) out.push_back({{"mouse", {uniform(0, kScreenW), uniform(0, kScreenH)}}});
  if (chance(0.03)) {
    mouseDown_ = !mouseDown_;
    out.push_back({{"mouse_button", 0}, {"down", mouseDown_}});
  }
  if (touching_) {
    out.push_back({{"touches",
                    {{{"id", 0},
                      {"x", uniform(0, kScreenW)},
                      {"y", uniform(0, kScreenH)},
                      {"phase", chance(0.2) ? "ended" : "moved"}}}}});
    // The phase was drawn inside the command, so it is read back: "ended" frees id 0 for a new
    // "began" on a later frame.
    touching_ = out.back()["touches"][0]["phase"] == "moved";
  } else if (chance(0.02)) {
    out.push_back({{"touches",
                    {{{"id", 0},
                      {"x", uniform(0, kScreenW)},
                      {"y", uniform(0, kScreenH)},
                      {"phase", "began"}}}}});
    touching_ = true;
  }
  if (chance(0.05)) out.push_back({{"accel", {uniform(-1, 1), uniform(-1, 1), uniform(-1, 0)}}});
}

void RandomPlayer::clickButton(const Engine& engine, std::vector<json>& out) {
  const auto buttons = engine.findComponents<UiButton>();
  // pick(0) would wrap n - 1 round to the largest size_t.
  if (buttons.empty()) return;
  const UiButton* b = buttons[pick(buttons.size())];
  out.push_back({{"pointer", objectPath(b->object())}, {"event", "click"}});
}

void RandomPlayer::clickGui(const json& gui, size_t which, std::vector<json>& out) {
  std::vector<std::string> labels;
  if (!gui.is_array()) return;
  for (const auto& item : gui)
    if (item.value("kind", "") == "button" && !item.value("text", "").empty())
      labels.push_back(item["text"]);
  // `which` is drawn without knowing the label count, hence the wrap: 63 with 5 labels takes index
  // 3.
  if (!labels.empty()) out.push_back({{"gui_click", labels[which % labels.size()]}});
}

std::vector<json> RandomPlayer::nextFrame(const Engine& engine,
                                          const std::function<json()>& readGui) {
  std::vector<json> out;
  pressKeys(out);
  usePointer(out);
  if (chance(0.012)) clickButton(engine, out);
  if (chance(0.01)) clickGui(readGui(), pick(64), out);
  return out;
}

}  // namespace rw::soak
