/*
 * Copies a bullet or a rocket template into the scene at its muzzle when asked. Both shots pass
 * through ready first, which logs what is unset and ends the shot there.
 */
#include "race/RocketLauncher.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"

namespace rw {

bool RocketLauncher::ready(const std::shared_ptr<Template>& projectile, const char* what,
                           const Ref<SceneObject>& muzzle, const char* muzzleName) const {
  const std::string who = "rocketLauncher on " + object().path();
  if (!projectile) {
    logWarning(who + ": no " + what + " template set, nothing fired");
    return false;
  }
  if (!muzzle) {
    logWarning(who + ": no " + muzzleName + " set, nothing fired");
    return false;
  }
  return true;
}

void RocketLauncher::Bullet_shots() {
  if (!ready(bullet, "bullet", BulletPos, "BulletPos")) return;
  // The bullet's ready call covers BulletPos alone, but the push below reads this second muzzle's
  // forward axis, so it is checked before a copy is made.
  if (!heliFirePosition) {
    logWarning("rocketLauncher on " + object().path() + ": no heliFirePosition to aim bullets");
    return;
  }
  const Transform& muzzle = BulletPos->transform();
  SceneObject* copy = engine().instantiate(*bullet, muzzle.position(), muzzle.rotation());
  if (!copy) return;
  auto* body = copy->getComponent<RigidBody>();
  if (!body) {
    logWarning("rocketLauncher on " + object().path() + ": bullet template \"" + bullet->name() +
               "\" has no RigidBody, the bullet stays where it was made");
    return;
  }
  // The speed gained depends on the bullet's mass and the physics step: 1 kg over 0.02 s gains
  // 5000 * 0.02 = 100 m/s.
  body->addForce(heliFirePosition->transform().forward() * kBulletForce, ForceMode::Force);
}

void RocketLauncher::Missile_shot() {
  if (!ready(rocket, "rocket", heliFirePosition, "heliFirePosition")) return;
  const Transform& muzzle = heliFirePosition->transform();
  engine().instantiate(*rocket, muzzle.position(), muzzle.rotation());
}

}  // namespace rw
