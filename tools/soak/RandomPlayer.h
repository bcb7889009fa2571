// RandomPlayer: a seeded, tireless player. Each frame it may press or release keys, move
// and click the mouse, touch the screen, tilt the phone, click one of the scene's UI
// buttons or one of the immediate-mode GUI buttons last drawn. It speaks only the
// scripted-run commands, so whatever it does the real executable could be told to do.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace rw {
class Engine;
class SceneObject;
}  // namespace rw

namespace rw::soak {

class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : random_(seed) {}

  // The commands to run before the next frame. `readGui` gives the GUI last drawn (a
  // `get gui` value); it is asked only when the player means to click in it.
  std::vector<nlohmann::json> nextFrame(const Engine& engine,
                                        const std::function<nlohmann::json()>& readGui);

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  void pressKeys(std::vector<nlohmann::json>& out);
  void usePointer(std::vector<nlohmann::json>& out);
  void clickButton(const Engine& engine, std::vector<nlohmann::json>& out);
  static void clickGui(const nlohmann::json& gui, size_t which, std::vector<nlohmann::json>& out);

  std::mt19937 random_;
  std::vector<std::string> held_;
  bool mouseDown_ = false;
  bool touching_ = false;
};

// The scripted-run path of an object: its names from the root down.
std::string objectPath(const SceneObject& object);

}  // namespace rw::soak
