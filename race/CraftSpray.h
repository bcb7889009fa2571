// CraftSpray: the water the craft throws: spray off both sides of the bow, thicker on
// the outside of a turn, and a rooster tail from the jet that grows taller and longer
// with the speed. It throws drops into the scene's WaterSpray; it reads the craft's
// speed and heading and changes nothing. Sits on the craft.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class JetSkiControls;
class WaterSpray;

class CraftSpray : public Behaviour {
 public:
  Ref<JetSkiControls> controls;
  Ref<WaterSpray> spray;
  float topSpeed = 25.f;
  float tailRate = 120.f;  // drops a second of the rooster tail at top speed
  float bowRate = 70.f;    // drops a second off each side of the bow at top speed
  float minSpeed = 3.f;    // below this the hull throws nothing

  void onLateFrame() override;

  // Drops a second from the jet at a speed; none below minSpeed.
  float tailRateAt(float speed) const;

 private:
  int take(float& owed, float rate, float dt);
  float tailOwed_ = 0, portOwed_ = 0, starboardOwed_ = 0;
  float lastHeading_ = 0;
  bool headingKnown_ = false;
};

}  // namespace rw
