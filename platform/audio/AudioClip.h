// AudioClip: mono sound data, synthesized by the game's generators or loaded by name.
#pragma once

#include <vector>

#include "platform/core/Asset.h"

namespace rw {

class AudioClip : public Asset {
 public:
  using Asset::Asset;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, in [-1, 1]
  float length() const { return samples.empty() ? 0.f : float(samples.size()) / float(sampleRate); }
};

}  // namespace rw
