/*
 * Stores the craft's speed at each physics step and grades a collision by that stored value, then
 * bursts spray and shakes the camera to match.
 */
#include "race/CraftImpact.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "race/CameraShake.h"
#include "race/JetSkiControls.h"
#include "race/WaterSpray.h"

namespace rw {

float CraftImpact::strengthAt(float speed) const {
  // Equal or inverted thresholds become a step at hardSpeed, which avoids a zero divisor below.
  if (hardSpeed <= softSpeed) return std::fabs(speed) >= hardSpeed ? 1.f : 0.f;
  // With the default 4 and 22, a speed of 13 gives 9 / 18 = 0.5.
  return std::clamp((std::fabs(speed) - softSpeed) / (hardSpeed - softSpeed), 0.f, 1.f);
}

void CraftImpact::onPhysicsStep() {
  if (JetSkiControls* craft = controls.get()) speedBefore_ = craft->speed;
}

void CraftImpact::onCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.object;
  SceneObject* parent = other ? other->parent() : nullptr;
  if (!parent || !parent->compareTag("Boundary")) return;
  const float strength = strengthAt(speedBefore_);
  // Only the first contact of a knock counts: the race has cut the speed by the next one.
  speedBefore_ = 0;
  if (strength <= 0) return;
  // Counted before the effects, so a knock registers without spray or shake.
  ++knocks_;
  lastStrength_ = strength;
  if (WaterSpray* water = spray.get()) {
    Vec3 at = collision.point;
    at.y = std::max(at.y, 0.2f);
    // A normal too short to give a direction leaves the splash going straight up.
    const Vec3 back = collision.normal.length() > 0.5f ? collision.normal : Vec3{0, 0, 0};
    water->burst({.at = at,
                  .velocity = back * (3.f + 4.f * strength) + Vec3{0, 4.f + 5.f * strength, 0},
                  .spread = 2.5f + 2.5f * strength,
                  .count = static_cast<int32_t>(20 + 50 * strength),
                  .size = 0.3f + 0.35f * strength,
                  .life = 0.9f + 0.5f * strength});
  }
  if (CameraShake* camera = shake.get()) camera->Shake(strength);
}

}  // namespace rw
