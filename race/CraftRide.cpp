#include "race/CraftRide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/WaterSwell.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {

constexpr float kGravity = 9.81f;
// A heading that jumps faster than this was set, not steered (a restart, a script).
constexpr float kMaxYawRate = 150.f;

float signedAngle(float degrees) { return deltaAngle(0, degrees); }

}  // namespace

void CraftRide::onStart() { headingKnown_ = false; }

float CraftRide::leanFor(float yawRate, float speed) const {
  // A banked turn leans by atan(v * w / g); the hull takes a share of that.
  const float bank = std::atan(std::fabs(speed) * yawRate * kDeg2Rad / kGravity) * kRad2Deg;
  return std::clamp(-bank * leanGain, -maxLean, maxLean);
}

float CraftRide::leanToAdd(float wanted, float modelRoll) {
  if (wanted == 0) return 0;
  const float side = wanted > 0 ? 1.f : -1.f;
  const float already = std::max(0.f, modelRoll * side);
  return side * std::max(0.f, std::fabs(wanted) - already);
}

void CraftRide::onLateFrame() {
  JetSkiControls* craft = controls.get();
  const float dt = engine().deltaTime();
  if (!craft || dt <= 0) return;
  const Transform& boat = craft->transform();
  const float heading = boat.eulerAngles().y;
  float yawRate = headingKnown_ ? deltaAngle(lastHeading_, heading) / dt : 0;
  if (std::fabs(yawRate) > kMaxYawRate) yawRate = 0;
  lastHeading_ = heading;
  headingKnown_ = true;

  // The swell under the bow, the stern and both sides.
  const double time = engine().time().time;
  auto swellAt = [&](Vec3 local) {
    const Vec3 p = boat.transformPoint(local);
    return WaterSwell::height(p.x, p.z, time);
  };
  const float bow = swellAt({0, 0, hullLength / 2}), stern = swellAt({0, 0, -hullLength / 2});
  const float port = swellAt({-hullWidth / 2, 0, 0}), starboard = swellAt({hullWidth / 2, 0, 0});
  const float pace = std::clamp(std::fabs(craft->speed) / topSpeed, 0.f, 1.f);

  // About X a positive angle dips the nose; about Z it lifts the right side.
  const float wantPitch = std::atan2(stern - bow, hullLength) * kRad2Deg - noseLift * pace;
  const float wantRoll = std::atan2(port - starboard, hullWidth) * kRad2Deg;
  const float modelRoll = craft->child0 ? signedAngle(craft->child0->localEulerAngles().z) : 0.f;
  const float wantLean = leanToAdd(leanFor(yawRate, craft->speed), modelRoll);
  const float wantRise = (bow + stern + port + starboard) / 4 + planeLift * pace;

  const float k = 1 - std::exp(-response * dt);
  pitch_ += (wantPitch - pitch_) * k;
  roll_ += (wantRoll - roll_) * k;
  lean_ += (wantLean - lean_) * k;
  rise_ += (wantRise - rise_) * k;
  transform().setLocalPosition({0, rise_, 0});
  transform().setLocalRotation(Quat::euler(pitch_, 0, roll_ + lean_));
}

}  // namespace rw
