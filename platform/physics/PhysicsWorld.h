// PhysicsWorld: the engine subsystem that simulates the active scene's rigid bodies
// and colliders and reports contacts. One world per loaded scene; bodies join it as
// their objects become active. It runs only inside the engine's physics steps, so
// nothing moves while the time scale is 0.
//
// Sync both ways: before each step, bodies and static colliders whose transforms were
// moved by code are moved to match; after each step, dynamic bodies write their pose
// back to their transforms.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Subsystem.h"
#include "platform/physics/Physics.h"

namespace rw {

class Collider;
class Engine;
class RigidBody;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  // The world of the current engine, or null when the engine has no physics.
  static PhysicsWorld* current();

  void physicsStep(float dt) override;
  // While a scene is torn down its contacts end silently; the next scene starts afresh.
  void sceneUnloading() override;
  void sceneLoaded() override;

  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers);
  void ignoreCollision(Collider& a, Collider& b, bool ignore);
  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // Used by RigidBody and Collider.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  friend class RigidBody;
  friend class Collider;
  static uint64_t handleOf(const RigidBody& body);
  static uint64_t handleOf(const Collider& collider);
  static void setHandle(RigidBody& body, uint64_t handle);
  static void setHandle(Collider& collider, uint64_t handle);
  std::unique_ptr<Impl> impl_;
};

// Adds a PhysicsWorld to the engine.
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace rw
