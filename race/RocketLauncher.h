// RocketLauncher (the scenes' `rocketLauncher`): fires from two muzzles on a vehicle. Bullets are
// copied at the bullet muzzle and pushed off along the rocket muzzle's forward axis (so the two
// muzzles must point the same way for bullets to fly straight ahead); rockets are
// only placed at the rocket muzzle, whatever moves them belongs to their template.
// No cooldown, no ammunition: the caller decides how often to fire.
//
// Depends on: core (templates), physics (the bullet's RigidBody).
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace rw {

class RocketLauncher : public Behaviour {
 public:
  // Continuous force on each bullet for one physics step, newtons along the muzzle axis.
  static constexpr float kBulletForce = 5000.f;

  // ---- Fields, in declared order ----
  Ref<SceneObject> heliFirePosition;  // rocket muzzle; its forward axis aims the bullets too
  std::shared_ptr<Template> rocket;
  std::shared_ptr<Template> bullet;  // must carry a RigidBody on its root
  Ref<SceneObject> BulletPos;        // bullet muzzle

  void Bullet_shots();
  void Missile_shot();

 private:
  bool ready(const std::shared_ptr<Template>& projectile, const char* what,
             const Ref<SceneObject>& muzzle, const char* muzzleName) const;
};

}  // namespace rw
