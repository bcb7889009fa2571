/*
 * Resolves the whole shot in onStart: one ray, an explosion at its end, damage to the object
 * struck and a two-point tracer. Collisions with the owner's aircraft are switched off before
 * that. Later frames only move the tracer's near end, until the object is destroyed after
 * LifeTime.
 */
#include "aircombat/RayShoot.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/weapons/DamagePackage.h"

namespace rw {

namespace {
void collectActiveColliders(const SceneObject& o, std::vector<Collider*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto* c : o.getComponents<Collider>())
    if (c->enabled()) out.push_back(c);
  for (Transform* child : o.transform().children()) collectActiveColliders(child->object(), out);
}
}  // namespace

void RayShoot::ignoreOwner() {
  auto* mine = object().getComponent<Collider>();
  if (!mine || !Owner) return;
  if (auto* theirs = Owner->getComponent<Collider>()) Physics::ignoreCollision(*mine, *theirs);
  std::vector<Collider*> aircraft;
  // Starts at the root of the owner's hierarchy, so colliders on parts above or beside Owner are
  // covered too.
  collectActiveColliders(Owner->transform().root()->object(), aircraft);
  for (auto* c : aircraft) Physics::ignoreCollision(*mine, *c);
}

void RayShoot::onStart() {
  ignoreOwner();
  Vec3 origin = transform().position();
  Vec3 nose = transform().forward();
  startPosition = origin;
  SceneObject* blast = nullptr;
  RaycastHit hit;
  bool struck = Physics::raycast(origin, nose, hit, static_cast<float>(Range));
  AimPoint = struck ? hit.point : origin + nose * static_cast<float>(Range);
  if (Explosion) blast = engine().instantiate(*Explosion, AimPoint, Explosion->rotation());
  if (struck && hit.object) DamagePackage{Damage, Owner}.sendTo(*hit.object);
  if (blast) handDownTo(*blast);
  if (Trail) {
    // Both end points are written below, so a shorter line must grow to two points first.
    if (Trail->positionCount() < 2) Trail->setPositionCount(2);
    Trail->setPosition(0, startPosition);
    Trail->setPosition(1, origin + nose * kTracerLength);
  }
  engine().destroy(&object(), LifeTime);
}

void RayShoot::onFrame() {
  if (!Trail) return;
  Vec3 far = transform().position() + transform().forward() * kTracerLength;
  // Halves the remaining gap on each frame, whatever the frame time: 10000 units become 5000, then
  // 2500.
  startPosition = Vec3::lerp(startPosition, far, 0.5f);
  Trail->setPosition(0, startPosition);
}

}  // namespace rw
