// Projectile: a bullet or missile that flies along its nose, sweeping a ray over each
// frame's path so fast rounds cannot pass through thin targets. With a `Target` it turns
// toward it (a homing missile) and bursts within `ProximityRadius`. On a hit it damages
// the struck object (the nearest one up its parents with hit points), leaves its effect
// and is removed; it never hits the aircraft that fired it.
#pragma once

#include "platform/core/Math.h"
#include "platform/weapons/DamageBase.h"

namespace rw {

class Projectile : public DamageBase {
 public:
  float Speed = 400.f;       // units per second
  float Acceleration = 0.f;  // units per second squared, for missiles that build up speed
  float SpeedMax = 400.f;
  float TurnSpeed = 0.f;        // degrees per second toward `Target`; 0 flies straight
  float ProximityRadius = 0.f;  // bursts this close to `Target`
  float LifeTime = 3.f;         // seconds before it is removed unspent
  Ref<SceneObject> Target;      // set by a seeking launcher

  void onStart() override;
  void onFrame() override;

 private:
  void steer(float dt);
  void hit(SceneObject& struck, Vec3 point);
  bool ownedByShooter(const SceneObject& o) const;
  bool spent_ = false;
};

}  // namespace rw
