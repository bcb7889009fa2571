// AnimationClip: keyed local poses over time, an asset played by name by Animation.
#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace rw {

struct AnimationKey {
  float time = 0;  // seconds from the clip's start
  Vec3 localPosition{};
  Vec3 localEuler{};  // degrees
  Vec3 localScale{1, 1, 1};
};

class AnimationClip : public Asset {
 public:
  using Asset::Asset;
  std::vector<AnimationKey> keys;  // ascending time
  bool loop = false;
  // Keys hold offsets from the pose the object had when the clip started: positions
  // are added, rotations turn on top of the starting rotation, scales multiply.
  bool relative = true;
  float length() const { return keys.empty() ? 0.f : keys.back().time; }
  // The pose at `time` (clamped to the clip), interpolated linearly between keys.
  AnimationKey sample(float time) const;
};

}  // namespace rw
