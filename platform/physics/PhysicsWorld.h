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

  // Starts the world afresh from the scene as it stands, as the next step begins: Bullet's
  // own state (its broadphase tree, pair cache and proxy numbers, contact manifolds) is made
  // again, and the bodies and colliders are numbered again in the order their components
  // were made. From then on the world does what the scene's bodies and colliders and their
  // motion make it do, whatever number of steps came before and whatever earlier scenes
  // held. Velocities, forces and moves asked for, sleep, ignored pairs and the contacts
  // under way carry over. The race does it as the lights release the craft, so a run plays
  // the same in a game that has just started as in one that has been running for hours.
  void restart();
  // The version of the physics library the world runs on, as 324 for 3.24: part of the
  // simulation a run file names.
  static int libraryVersion();
  // A hash of what the world simulates: every body's pose and motion, every collider's
  // place, the contacts under way. Two copies of a run agree on it step by step.
  uint64_t stateHash() const;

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
  void rebuild();
  std::unique_ptr<Impl> impl_;
  bool restartPending_ = false;
};

// Adds a PhysicsWorld to the engine.
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace rw
