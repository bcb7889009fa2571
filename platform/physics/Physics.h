// Scene queries and settings of the active scene's physics world.
#pragma once

#include <limits>

#include "platform/core/Math.h"

namespace rw {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;  // the collider's object
  RigidBody* rigidBody = nullptr;
};

struct Physics {
  // The closest hit along the ray (direction need not be unit length), up to maxDistance.
  // Trigger colliders are skipped unless hitTriggers is set.
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      bool hitTriggers = false);
  static bool raycast(Vec3 origin, Vec3 direction,
                      float maxDistance = std::numeric_limits<float>::infinity());
  // The two colliders no longer touch or report each other (until told otherwise).
  static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  static Vec3 gravity();
  static void setGravity(Vec3 g);
};

}  // namespace rw
