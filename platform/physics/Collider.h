// Collider: a shape on a scene object that takes part in contacts. Colliders on an
// object and its descendants join the nearest RigidBody above them (or on the same
// object) as one compound body; colliders with no body above them are static.
// A trigger collider reports overlaps (onTrigger*) and has no contact response.
#pragma once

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

  void attached() override;
  void detaching() override;
  void activeStateChanged() override;
};

}  // namespace rw
