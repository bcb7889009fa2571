// Animation: plays named clips that move, turn and scale the object over time.
// Clips are assets (AnimationClip) looked up by name; the component lists the clips
// it may play. Sampling runs on scaled game time, once per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

struct AnimationKey {
  float time = 0;
  Vec3 localPosition{};
  Vec3 localEuler{};
  Vec3 localScale{1, 1, 1};
};

class AnimationClip : public Asset {
 public:
  using Asset::Asset;
  std::vector<AnimationKey> keys;  // ascending time
  bool loop = false;
  // Keys hold offsets added to the pose the object had when the clip started.
  bool relative = true;
  float length() const { return keys.empty() ? 0.f : keys.back().time; }
};

class Animation : public Component {
 public:
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playOnStart = false;  // plays the first clip when the object first becomes active

  // Starts the clip with this name from its beginning; false (with a warning) when unknown.
  bool play(const std::string& clipName);
  void stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool isPlaying(const std::string& clipName) const;
  const std::string& playingClip() const;
  // Advances the playing clip; called by the render system every frame.
  void advance(float dt);

 private:
  std::shared_ptr<AnimationClip> playing_;
  float time_ = 0;
  AnimationKey base_;
};

// LineDrawer: a polyline with a width and colour, e.g. a tracer or a laser beam.
class LineDrawer : public Component {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
  }
};

}  // namespace rw
