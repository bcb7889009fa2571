// RaceVibration: the race felt in the hand on a phone. It only listens, as the race's sounds
// do: a short buzz for each ring counted and a longer one for each hard knock of the hull (by
// how hard it was, as the craft's CraftImpact counts them). The settings' vibration switch
// turns it off (the preference VibrateOff, 1: no vibration); a platform without anything to
// buzz (a computer) feels nothing.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

namespace prefkeys {
inline constexpr const char* VibrateOff = "VibrateOff";
}  // namespace prefkeys

class CraftImpact;

class RaceVibration : public Behaviour {
 public:
  Ref<CraftImpact> impacts;   // the knocks to answer
  int32_t ringMs = 25;        // a ring counted
  int32_t softKnockMs = 40;   // the softest knock that counts
  int32_t hardKnockMs = 120;  // the hardest

  void onStart() override;
  void onLateFrame() override;

  // Milliseconds of buzz for a knock of a strength in [0, 1].
  int32_t knockMs(float strength) const;

 private:
  void buzz(int32_t ms);
  int32_t ringsFelt_ = 0;
  int32_t knocksFelt_ = 0;
};

}  // namespace rw
