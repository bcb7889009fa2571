// Hook: the engine's calls into a behaviour, one bit each in a type's mask of the hooks it
// overrides, so the engine can keep a list per hook and skip the types that ignore one.
#pragma once

#include <cstdint>

namespace rw {

enum class Hook : int {
  Create,
  Start,
  Frame,
  LateFrame,
  PhysicsStep,
  Gui,
  CollisionBegin,
  CollisionStay,
  TriggerBegin,
  TriggerStay,
  TriggerEnd,
  Count
};
using HookMask = uint32_t;
constexpr HookMask hookBit(Hook h) { return 1u << static_cast<int>(h); }

}  // namespace rw
