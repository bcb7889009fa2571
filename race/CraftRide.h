// CraftRide: the craft's look riding the water. It sits on the object between the
// craft's rolling model (the craft's first child, which the race rolls by its tilt) and
// the meshes, and poses only that object: the hull bobs and pitches on the swell under
// it, lifts its nose and rises as it gathers speed, and leans into every turn by how
// fast the heading turns, whether the turn came from the keys, the buttons or the tilt.
// Where the race already rolls the model into a button turn, the lean only makes up the
// difference, so a hard button turn does not roll twice. Nothing the race reads moves.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class JetSkiControls;

class CraftRide : public Behaviour {
 public:
  Ref<JetSkiControls> controls;  // the craft whose speed and heading it rides
  float noseLift = 7.f;          // degrees the nose rises at top speed
  float planeLift = 0.12f;       // metres the hull rises at top speed
  float topSpeed = 25.f;
  float hullLength = 2.6f;  // bow to stern, where the swell is felt
  float hullWidth = 1.1f;
  float leanGain = 0.45f;  // share of a banked turn's angle the hull leans
  float maxLean = 28.f;    // degrees
  float response = 8.f;    // how fast the pose follows, per second

  void onStart() override;
  void onLateFrame() override;

  // The lean, degrees about the forward axis (positive: right side up, into a left turn),
  // that a turn at `yawRate` degrees per second and `speed` gives.
  float leanFor(float yawRate, float speed) const;
  // What the ride adds to a model the race already rolls by `modelRoll` degrees, for a
  // wanted lean: nothing when the race's roll goes as far, the rest when it falls short.
  static float leanToAdd(float wanted, float modelRoll);

  float lean() const { return lean_; }
  float pitch() const { return pitch_; }
  float rise() const { return rise_; }

 private:
  float lean_ = 0, pitch_ = 0, roll_ = 0, rise_ = 0;
  float lastHeading_ = 0;
  bool headingKnown_ = false;
};

}  // namespace rw
