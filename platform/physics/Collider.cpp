/*
 * Passes a collider's changes on to the current physics world, which reshapes and places it at its
 * next flush. With no world, a setter just stores its field, and installPhysics registers the
 * collider later.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"

namespace rw {

namespace {
PhysicsWorld::Impl* world() {
  PhysicsWorld* w = PhysicsWorld::current();
  return w ? &w->impl() : nullptr;
}
}  // namespace

RigidBody* Collider::attachedRigidBody() const {
  // The search starts at the collider's own object, so a body there wins over one on a parent.
  for (const SceneObject* o = &object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && !rb->expired()) return rb;
  return nullptr;
}

void Collider::shapeChanged() {
  if (auto* w = world()) w->colliderShapeChanged(*this);
}

void Collider::setCenter(Vec3 c) {
  center = c;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  isTrigger = trigger;
  shapeChanged();
}

void Collider::attached() {
  if (auto* w = world()) w->addCollider(*this);
}

void Collider::detaching() {
  if (auto* w = world()) w->removeCollider(*this);
}

void Collider::activeStateChanged() {
  if (auto* w = world()) w->structureChanged();
}

}  // namespace rw
