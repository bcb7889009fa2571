#include "race/CraftSpray.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "race/JetSkiControls.h"
#include "race/WaterSpray.h"

namespace rw {

float CraftSpray::tailRateAt(float speed) const {
  const float s = std::fabs(speed);
  if (s < minSpeed) return 0;
  return tailRate * std::clamp(s / topSpeed, 0.f, 1.f);
}

int CraftSpray::take(float& owed, float rate, float dt) {
  owed += rate * dt;
  const int n = static_cast<int>(owed);
  owed -= static_cast<float>(n);
  return n;
}

void CraftSpray::onLateFrame() {
  // Only seen: headless, the craft throws no spray.
  if (!RenderSystem::picturesSeen()) return;
  JetSkiControls* craft = controls.get();
  WaterSpray* water = spray.get();
  const float dt = engine().deltaTime();
  if (!craft || !water || dt <= 0) return;
  const Transform& boat = craft->transform();
  const float heading = boat.eulerAngles().y;
  const float turn =
      headingKnown_ ? std::clamp(deltaAngle(lastHeading_, heading) / dt / 75.f, -1.f, 1.f) : 0.f;
  lastHeading_ = heading;
  headingKnown_ = true;
  const float speed = craft->speed;
  const float pace = std::clamp(std::fabs(speed) / topSpeed, 0.f, 1.f);
  if (std::fabs(speed) < minSpeed) return;
  const Vec3 forward = boat.forward(), right = boat.right(), up{0, 1, 0};
  const Vec3 moving = forward * speed;

  // The rooster tail: thrown up and back from the jet, so it hangs low behind the craft,
  // under the camera's view of the rider.
  if (int n = take(tailOwed_, tailRateAt(speed), dt); n > 0 && speed > 0)
    water->burst({.at = boat.transformPoint({0, 0.25f, -1.5f}),
                  .velocity = moving * 0.6f + up * (1.5f + 3.f * pace),
                  .spread = 0.35f + 0.5f * pace,
                  .count = n,
                  .size = 0.16f + 0.22f * pace,
                  .life = 0.4f + 0.3f * pace});
  // Bow spray, fanned out to each side; the outside of a turn throws more.
  for (float side : {-1.f, 1.f}) {
    const float outside = std::max(0.f, -side * turn);  // a right turn throws to the left
    float& owed = side < 0 ? portOwed_ : starboardOwed_;
    const int n = take(owed, bowRate * pace * (1 + 1.5f * outside), dt);
    if (n <= 0) continue;
    water->burst({.at = boat.transformPoint({side * 0.55f, 0.15f, 1.0f}),
                  .velocity = moving * 0.8f +
                              right * (side * (1.2f + 2.2f * pace + 2.5f * outside)) +
                              up * (1.f + 1.5f * pace),
                  .spread = 0.5f,
                  .count = n,
                  .size = 0.1f + 0.13f * pace,
                  .life = 0.4f});
  }
}

}  // namespace rw
