/*
 * Moves a shot each frame and settles what it strikes. onFrame raises the speed, steers, tests the
 * distance to Target, then casts a ray over the coming step before moving. Either kind of contact
 * ends in hit, which sends the damage, leaves the effect and destroys the shot.
 */
#include "platform/weapons/Projectile.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/weapons/DamageManager.h"
#include "platform/weapons/DamagePackage.h"

namespace rw {

void Projectile::onStart() { engine().destroy(&object(), LifeTime); }

bool Projectile::ownedByShooter(const SceneObject& o) const {
  if (&o == &object()) return true;
  if (!Owner) return false;
  // Comparing roots spares the shooter's whole hierarchy, wherever in it Owner sits. Once Owner is
  // gone, only the shot itself is spared.
  return o.transform().root() == Owner->transform().root();
}

void Projectile::steer(float dt) {
  if (!Target || TurnSpeed <= 0) return;
  Vec3 to = Target->transform().position() - transform().position();
  // A target this close gives no usable direction to turn toward.
  if (to.length() <= 1e-4f) return;
  transform().setRotation(
      Quat::rotateTowards(transform().rotation(), Quat::lookRotation(to), TurnSpeed * dt));
}

void Projectile::onFrame() {
  if (spent_) return;
  float dt = engine().deltaTime();
  if (dt <= 0) return;
  Speed = std::min(SpeedMax, Speed + Acceleration * dt);
  steer(dt);
  if (Target && ProximityRadius > 0 &&
      Vec3::distance(Target->transform().position(), transform().position()) <= ProximityRadius) {
    hit(*Target, transform().position());
    return;
  }
  Vec3 dir = transform().forward();
  Vec3 origin = transform().position();
  float left = Speed * dt;
  // The shooter's own colliders are stepped over: a few tries are enough for one body.
  for (int tries = 0; tries < 4 && left > 0; ++tries) {
    RaycastHit h;
    if (!Physics::raycast(origin, dir, h, left) || !h.object) break;
    if (!ownedByShooter(*h.object)) {
      hit(*h.object, h.point);
      return;
    }
    // The extra 0.01 starts the next ray just past the surface found. At speed 400 and dt 0.02,
    // left is 8; a shooter's part struck at 3 leaves 4.99.
    float advance = h.distance + 0.01f;
    origin = origin + dir * advance;
    left -= advance;
  }
  transform().setPosition(transform().position() + dir * (Speed * dt));
}

void Projectile::hit(SceneObject& struck, Vec3 point) {
  // Set before any message goes out, so onFrame does nothing more if it runs again before the
  // removal.
  spent_ = true;
  SceneObject* victim = &struck;
  if (auto* dm = struck.getComponentInParent<DamageManager>()) victim = &dm->object();
  DamagePackage{Damage, Owner}.sendTo(*victim);
  spawnEffect(point);
  engine().destroy(&object());
}

}  // namespace rw
