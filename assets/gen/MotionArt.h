// MotionArt: the animation clips: `RingRise` (a new ring surfaces and swells into
// place), `CircleAnimation` (a passed ring spins and shrinks away), `BuoyBob` (a looping
// bob and sway) and `GarageTurn` (the garage craft turning slowly on its stand). All are
// relative to the pose the object has when the clip starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace rw {

class MotionArt {
 public:
  // Null for names this module does not make.
  static std::shared_ptr<AnimationClip> make(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace rw
