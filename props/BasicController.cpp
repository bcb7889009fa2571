#include "props/BasicController.h"

#include <array>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace rw {

namespace {
// In the order the keys are checked; A is the +x key and D the -x key.
constexpr std::array<std::pair<Key, Vec3>, 6> kMoves{{
    {Key::W, {0, 0, 1}},
    {Key::A, {1, 0, 0}},
    {Key::S, {0, 0, -1}},
    {Key::D, {-1, 0, 0}},
    {Key::Q, {0, 1, 0}},
    {Key::E, {0, -1, 0}},
}};
}  // namespace

void BasicController::onFrame() {
  const Input& input = engine().input();
  for (const auto& [key, offset] : kMoves) {
    if (input.getKey(key)) transform().setPosition(transform().position() + offset);
  }
}

}  // namespace rw
