/*
 * Puts off rendering a clip until its samples are first needed, then keeps the result.
 */
#include "platform/audio/AudioClip.h"

namespace rw {

void AudioClip::render() const {
  if (!renderer_) return;
  // Detached before it runs, so a samples() call from inside the renderer cannot start it again.
  Renderer renderer = std::move(renderer_);
  renderer_ = nullptr;
  samples_.assign(pending_, 0.f);
  renderer(samples_);
}

const std::vector<float>& AudioClip::samples() const {
  render();
  return samples_;
}

std::vector<float>& AudioClip::samples() {
  render();
  return samples_;
}

void AudioClip::renderLater(size_t count, Renderer renderer) {
  samples_.clear();
  pending_ = count;
  renderer_ = std::move(renderer);
}

}  // namespace rw
