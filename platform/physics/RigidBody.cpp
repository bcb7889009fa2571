/*
 * Carries a component's motion calls to its slot in the current physics world, which is looked up
 * afresh on each call. Without a world or a slot, velocities live in the component's own fields,
 * requested moves go straight to the transform, and forces and torques are dropped. Setters,
 * forces and moves turn away non-finite input before it can reach the solver. The slot is asked
 * for in attached() and given up in detaching().
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rw {

namespace {

PhysicsWorld::Impl* world() {
  PhysicsWorld* w = PhysicsWorld::current();
  return w ? &w->impl() : nullptr;
}

bool finiteVec(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gameplay values that would poison the simulation are dropped with a warning.
bool acceptable(const RigidBody& rb, const char* what, Vec3 v) {
  if (finiteVec(v)) return true;
  logWarning("RigidBody on " + rb.object().path() + ": " + what + " is not finite; ignored");
  return false;
}

}  // namespace

Vec3 RigidBody::velocity() const {
  auto* w = world();
  const BodySlot* b = w ? w->find(*this) : nullptr;
  // With a slot, the world answers even while the body is not simulated; velocity_ serves only
  // when there is no slot.
  return b ? w->velocity(*b) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!acceptable(*this, "velocity", v)) return;
  auto* w = world();
  if (BodySlot* b = w ? w->find(*this) : nullptr)
    w->setVelocity(*b, v);
  else
    velocity_ = v;
}

Vec3 RigidBody::angularVelocity() const {
  auto* w = world();
  const BodySlot* b = w ? w->find(*this) : nullptr;
  return b ? w->angularVelocity(*b) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 v) {
  if (!acceptable(*this, "angular velocity", v)) return;
  auto* w = world();
  if (BodySlot* b = w ? w->find(*this) : nullptr)
    w->setAngularVelocity(*b, v);
  else
    angularVelocity_ = v;
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (!acceptable(*this, "force", force)) return;
  auto* w = world();
  if (BodySlot* b = w ? w->find(*this) : nullptr) w->addForce(*b, force, mode);
}

void RigidBody::addRelativeForce(Vec3 localForce, ForceMode mode) {
  // Turned to world space first, so the finite check in addForce() also catches a bad rotation.
  addForce(rotation() * localForce, mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (!acceptable(*this, "torque", torque)) return;
  auto* w = world();
  if (BodySlot* b = w ? w->find(*this) : nullptr) w->addTorque(*b, torque, mode);
}

void RigidBody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
  addTorque(rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  // The point is checked as well as the force: a bad point would spoil the torque even when the
  // force is finite.
  if (!acceptable(*this, "force", force) || !acceptable(*this, "force position", worldPoint))
    return;
  auto* w = world();
  if (BodySlot* b = w ? w->find(*this) : nullptr)
    w->addForceAtPosition(*b, force, worldPoint, mode);
}

void RigidBody::movePosition(Vec3 position) {
  if (!acceptable(*this, "move position", position)) return;
  auto* w = world();
  // Only the request is stored, so position() does not change at once, and a second call before
  // the step replaces the first.
  if (BodySlot* b = w ? w->find(*this) : nullptr)
    b->movePosition = position;
  else
    transform().setPosition(position);
}

void RigidBody::moveRotation(Quat r) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z) || !std::isfinite(r.w)) {
    logWarning("RigidBody on " + object().path() + ": move rotation is not finite; ignored");
    return;
  }
  auto* w = world();
  if (BodySlot* b = w ? w->find(*this) : nullptr)
    b->moveRotation = r.normalized();
  else
    transform().setRotation(r);
}

Vec3 RigidBody::position() const {
  auto* w = world();
  const BodySlot* b = w ? w->find(*this) : nullptr;
  // A slot exists from registration but its Bullet body is built later, so inWorld is tested
  // before b->body is touched.
  if (!b || !b->inWorld) return transform().position();
  const btVector3& o = b->body->getWorldTransform().getOrigin();
  return {o.x(), o.y(), o.z()};
}

Quat RigidBody::rotation() const {
  auto* w = world();
  const BodySlot* b = w ? w->find(*this) : nullptr;
  if (!b || !b->inWorld) return transform().rotation();
  btQuaternion q = b->body->getWorldTransform().getRotation();
  return {q.x(), q.y(), q.z(), q.w()};
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  // The spin adds angular velocity cross offset: turning at (0, 2, 0), a point 3 units along x
  // gains (0, 0, -6).
  return velocity() + Vec3::cross(angularVelocity(), worldPoint - position());
}

void RigidBody::attached() {
  if (auto* w = world()) w->addBody(*this);
}

void RigidBody::detaching() {
  if (auto* w = world()) w->removeBody(*this);
}

void RigidBody::activeStateChanged() {
  // This only marks the structure as changed; ownership is sorted out in flush(), before the next
  // step or ray cast.
  if (auto* w = world()) w->structureChanged();
}

}  // namespace rw
