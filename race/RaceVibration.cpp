/*
 * Compares two running counts with the values kept from the frame before and buzzes when one has
 * risen; onStart takes both as they stand, so nothing counted earlier is felt.
 */
#include "race/RaceVibration.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "race/CraftImpact.h"
#include "race/HurdleCont.h"

namespace rw {

void RaceVibration::onStart() {
  ringsFelt_ = HurdleContState::RingsPassed;
  if (const CraftImpact* hull = impacts.get()) knocksFelt_ = hull->knocks();
}

int32_t RaceVibration::knockMs(float strength) const {
  const float s = std::clamp(strength, 0.f, 1.f);
  // With the default lengths a strength of 0.5 gives 40 + 80 * 0.5 = 80 ms.
  return static_cast<int32_t>(std::lround(softKnockMs + (hardKnockMs - softKnockMs) * s));
}

void RaceVibration::onLateFrame() {
  // The gate resets the counter at the race's start; only a rise is a ring passed.
  if (HurdleContState::RingsPassed > ringsFelt_) buzz(ringMs);
  // Stored after a fall too, so the first ring after a reset is a rise again.
  ringsFelt_ = HurdleContState::RingsPassed;
  if (const CraftImpact* hull = impacts.get()) {
    if (hull->knocks() > knocksFelt_) buzz(knockMs(hull->lastStrength()));
    knocksFelt_ = hull->knocks();
  }
}

void RaceVibration::buzz(int32_t ms) {
  if (engine().prefs().getInt(prefkeys::VibrateOff) == 1) return;
  engine().app().vibrate(ms);
}

}  // namespace rw
