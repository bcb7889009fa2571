/*
 * Forwards static physics calls to the current world. Without one, actions and ray casts log a
 * warning and do nothing or report no hit.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace rw {

namespace {
PhysicsWorld* worldOrWarn(const char* what) {
  PhysicsWorld* w = PhysicsWorld::current();
  if (!w) logWarning(std::string("Physics.") + what + ": the engine has no physics world");
  return w;
}
}  // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
  // Cleared before the world is looked up, so a miss or an absent world never leaves an old hit
  // behind.
  hit = RaycastHit{};
  PhysicsWorld* w = worldOrWarn("raycast");
  return w && w->raycast(origin, direction, hit, maxDistance, hitTriggers);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (PhysicsWorld* w = worldOrWarn("ignoreCollision")) w->ignoreCollision(a, b, ignore);
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::current();
  // Reading gravity is harmless without a world, so a default is returned with no warning.
  return w ? w->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
  if (PhysicsWorld* w = worldOrWarn("setGravity")) w->setGravity(g);
}

}  // namespace rw
