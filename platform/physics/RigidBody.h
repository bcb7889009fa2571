// RigidBody: makes its object (and the colliders below it) a simulated body.
// Velocities are world space; angular velocity in radians per second. Forces and
// torques given with ForceMode::Force act over the next physics step.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

enum class ForceMode : int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Constraint bits.
enum RigidBodyConstraints : int32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

class RigidBody : public Component {
 public:
  // Designer fields; changing them after start takes effect at the next step.
  float mass = 1.f;
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int32_t constraints = kConstraintsNone;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Requested moves: the body is at this pose at the next physics step (kinematic or not).
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);
  Vec3 position() const;
  Quat rotation() const;
  // Velocity of a world point on the body, including its spin.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  void attached() override;
  void detaching() override;
  void activeStateChanged() override;

 private:
  friend class PhysicsWorld;
  // Handle into the physics world (generation-checked there); 0 when not simulated.
  uint64_t handle_ = 0;
  // Velocities kept while the body is not in a world (inactive, or no world yet).
  Vec3 velocity_{};
  Vec3 angularVelocity_{};
};

}  // namespace rw
