// Collider: a shape on a scene object that takes part in contacts. Colliders on an
// object and its descendants join the nearest RigidBody above them (or on the same
// object) as one compound body; colliders with no body above them are static.
// A trigger collider reports overlaps (onTrigger*) and has no contact response.
//
// Shapes follow the object's lossy scale. Code that writes a shape field directly
// calls shapeChanged() afterwards; the setters and the type registry do it themselves.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class RigidBody;

class Collider : public Component {
 public:
  // Shape centre in the object's local frame.
  Vec3 center{};
  bool isTrigger = false;

  // The body this collider belongs to, or null when static.
  RigidBody* attachedRigidBody() const;
  // Called by setters and by the physics world when the shape must be rebuilt.
  void shapeChanged();

  Vec3 centerValue() const { return center; }
  void setCenter(Vec3 c);
  bool triggerValue() const { return isTrigger; }
  void setTrigger(bool trigger);

  void attached() override;
  void detaching() override;
  void activeStateChanged() override;

 protected:
  // Only the concrete shapes can be placed on an object.
  Collider() = default;

 private:
  friend class PhysicsWorld;
  // Handle into the physics world (generation-checked there); 0 when not registered.
  uint64_t handle_ = 0;
};

}  // namespace rw
