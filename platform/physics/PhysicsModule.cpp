/*
 * Registers the collider types and RigidBody so that their members can be read and written by
 * name. Collider members go through getter and setter pairs, so a write also marks the shape for
 * rebuilding. RigidBody's settings are plain fields, and its velocities go through accessors.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderModule.h"

namespace rw {

void registerPhysicsTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerRenderTypes();

  RW_REGISTER_TYPE(BoxCollider, Collider, [](TypeBuilder<BoxCollider>& t) {
    t.property("size", &BoxCollider::sizeValue, &BoxCollider::setSize);
  });
  RW_REGISTER_TYPE(CapsuleCollider, Collider, [](TypeBuilder<CapsuleCollider>& t) {
    t.property("radius", &CapsuleCollider::radiusValue, &CapsuleCollider::setRadius);
    t.property("height", &CapsuleCollider::heightValue, &CapsuleCollider::setHeight);
    // Any integer is taken here; buildShape warns and uses Y for a value outside 0 to 2.
    t.property("direction", &CapsuleCollider::directionValue, &CapsuleCollider::setDirection);
  });
  RW_REGISTER_TYPE(Collider, Component, [](TypeBuilder<Collider>& t) {
    t.property("center", &Collider::centerValue, &Collider::setCenter);
    t.property("isTrigger", &Collider::triggerValue, &Collider::setTrigger);
  });
  RW_REGISTER_TYPE(MeshCollider, Collider, [](TypeBuilder<MeshCollider>& t) {
    t.property("mesh", &MeshCollider::meshValue, &MeshCollider::setMesh);
  });
  RW_REGISTER_TYPE(RigidBody, Component, [](TypeBuilder<RigidBody>& t) {
    // These need no setter: applyProperties compares them with the values it last applied and
    // passes differences on to Bullet.
    t.field(RW_MEMBER(mass));
    t.field(RW_MEMBER(drag));
    t.field(RW_MEMBER(angularDrag));
    t.field(RW_MEMBER(useGravity));
    t.field(RW_MEMBER(isKinematic));
    t.field(RW_MEMBER(constraints));
    // Velocity is run-time state, and Bullet holds the current value while the body is in the
    // world.
    t.property("velocity", &RigidBody::velocity, &RigidBody::setVelocity, FieldRole::Runtime);
    t.property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity,
               FieldRole::Runtime);
  });
  RW_REGISTER_TYPE(SphereCollider, Collider, [](TypeBuilder<SphereCollider>& t) {
    t.property("radius", &SphereCollider::radiusValue, &SphereCollider::setRadius);
  });
}

}  // namespace rw
