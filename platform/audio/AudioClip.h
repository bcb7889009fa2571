// AudioClip: mono sound data, synthesized by the game's generators or loaded by name.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Asset.h"

namespace rw {

class AudioClip : public Asset {
 public:
  using Asset::Asset;
  // Fills the samples, as many as the clip was given (the buffer comes that long), once.
  using Renderer = std::function<void(std::vector<float>& samples)>;

  int sampleRate = 44100;

  // Mono, in [-1, 1]. A clip given a renderer renders the first time its samples are read
  // or written, so a run that plays nothing aloud (headless, the silent backend) never
  // renders its music; its length is known from the start.
  const std::vector<float>& samples() const;
  std::vector<float>& samples();
  void renderLater(size_t count, Renderer render);
  float length() const {
    const size_t n = renderer_ ? pending_ : samples_.size();
    return n == 0 ? 0.f : float(n) / float(sampleRate);
  }

 private:
  void render() const;
  mutable std::vector<float> samples_;
  mutable Renderer renderer_;
  size_t pending_ = 0;  // the samples the renderer will make
};

}  // namespace rw
