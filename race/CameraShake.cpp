#include "race/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace rw {

void CameraShake::Shake(float strength) {
  const float now = duration > 0 ? strength_ * std::max(0.f, 1 - age_ / duration) : 0.f;
  strength_ = std::clamp(std::max(strength, now), 0.f, 1.f);
  age_ = 0;
}

Vec3 CameraShake::offsetAt(float strength, float age) const {
  if (duration <= 0 || age >= duration) return {};
  const float fade = 1 - age / duration;
  const float a = amplitude * strength * fade * fade;
  // Three unrelated wobbles, so the picture jolts rather than swings.
  const float t = age * frequency * 2 * kPi;
  return {a * std::sin(t), a * 0.8f * std::sin(t * 1.37f + 1.f), a * 0.3f * std::sin(t * 0.71f)};
}

void CameraShake::onLateFrame() {
  // Only seen: the shake moves the picture, not the camera.
  if (!RenderSystem::picturesSeen()) return;
  auto* camera = object().getComponent<Camera>();
  if (!camera) return;
  // Real time: a panel that stops the game does not freeze the picture mid-jolt.
  age_ += engine().time().unscaledDeltaTime;
  camera->drawOffset = strength_ > 0 ? offsetAt(strength_, age_) : Vec3{};
  if (age_ >= duration) strength_ = 0;
}

}  // namespace rw
