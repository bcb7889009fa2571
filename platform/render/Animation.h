// Animation: plays named clips that move, turn and scale the object over time.
// Clips are assets (AnimationClip) looked up by name among the clips the component
// lists. Sampling runs on scaled game time, once per frame, in the render system.
// When no one sees the pictures (a headless run), an object that is only a mesh (a mesh
// renderer and this, nothing else and no children) keeps its pose: nothing else can tell
// where it is. Its clip's time runs on, so it stands where it should once seen, and a clip
// that ends still leaves it on the last key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/LineDrawer.h"

namespace rw {

class Animation : public Component {
 public:
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playOnStart = false;  // plays the first clip when the object first becomes active

  // Starts the clip with this name from its beginning, from the object's current pose;
  // false (with a warning) when the component lists no such clip.
  bool play(const std::string& clipName);
  void stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(const std::string& clipName) const;
  // Empty when nothing plays.
  const std::string& playingClip() const;
  // Advances the playing clip by dt seconds; a clip that is not looping ends on its last
  // key. Called by the render system every frame.
  void advance(float dt);

 private:
  friend class RenderSystem;
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  void apply(const AnimationKey& k);
  // Whether the object is only a mesh, as above (checked again when its components change).
  bool onlyLooks();
  std::shared_ptr<AnimationClip> playing_;
  float time_ = 0;
  Pose base_{};
  bool startedOnce_ = false;
  size_t looksCheckedAt_ = 0;  // the component count onlyLooks_ was worked out for
  bool onlyLooks_ = false;
};

}  // namespace rw
