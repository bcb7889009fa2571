// CraftImpact: a hard knock answered. When the craft runs into the course's edge or an
// island (an object under a Boundary-tagged parent, the same contacts that cost the race
// its speed), it throws a splash where it hit and shakes the camera, both by how fast it
// was going; the race's sounds play the thump (RaceSounds listens to the knocks). It
// reads the craft and changes nothing of the race. Sits on the craft, beside the race.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class CameraShake;
class JetSkiControls;
class WaterSpray;

class CraftImpact : public Behaviour {
 public:
  Ref<JetSkiControls> controls;
  Ref<WaterSpray> spray;
  Ref<CameraShake> shake;
  float softSpeed = 4.f;   // a knock slower than this is a nudge: nothing happens
  float hardSpeed = 22.f;  // at this speed and above a knock is as hard as it gets

  void onPhysicsStep() override;
  void onCollisionBegin(const Collision& collision) override;

  // A knock's strength in [0, 1] at a speed (either direction).
  float strengthAt(float speed) const;
  // Knocks so far and the last one's strength, for the sounds.
  int32_t knocks() const { return knocks_; }
  float lastStrength() const { return lastStrength_; }

 private:
  float speedBefore_ = 0;  // the speed the step ran at, before a contact cuts it
  int32_t knocks_ = 0;
  float lastStrength_ = 0;
};

}  // namespace rw
