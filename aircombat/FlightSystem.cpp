/*
 * Works in two halves: the control methods adjust roll, pitch, yaw and MoveSpeed, and the physics
 * step consumes them. The step computes a rotation first and derives the velocity from it, so the
 * aircraft moves along its new heading.
 */
#include "aircombat/FlightSystem.h"

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"

namespace rw {

void FlightSystem::onStart() {
  DamageManage = object().getComponent<DamageManager>();
  WeaponControl = object().getComponent<WeaponController>();
  mainRot = transform().rotation();
  if (auto* body = object().getComponent<RigidBody>()) body->mass = Mess;
}

Quat FlightSystem::autoPilotRotation(Quat body, float fdt) {
  // With no target to follow, the aircraft holds its present attitude and flies straight on.
  if (!FollowTarget) return body;
  positionTarget = Vec3::lerp(positionTarget, PositionTarget, fdt * DampingTarget);
  Vec3 n = transform().inverseTransformPoint(positionTarget);
  // Unit length bounds the corrections below to 2 degrees of pitch and 10 of bank per step; the
  // zero case avoids normalising a null vector.
  n = n.length() > 0 ? n.normalized() : Vec3::zero();
  Vec3 look = positionTarget - transform().position();
  if (look.length() > 0) mainRot = Quat::lookRotation(look, Vec3::up());
  body = Quat::lerp(body, mainRot, fdt * (RotationSpeed * 0.01f));
  // Bank toward the side the target lies on, and lift the nose toward it, every step.
  return body * Quat::euler(-2.f * n.y, 0, -10.f * n.x);
}

Quat FlightSystem::manualRotation(Quat body, float fdt) {
  mainRot = mainRot * Quat::euler(pitch, yaw, -roll);
  if (SimpleControl) {
    Vec3 e = mainRot.eulerAngles();
    // Pinned at 1 degree rather than 0, which keeps the Euler decomposition off its seam.
    if (FixedX) e.x = 1;
    if (FixedY) e.y = 1;
    if (FixedZ) e.z = 1;
    mainRot = Quat::lerp(mainRot, Quat::euler(e), 2.f * fdt);
  }
  // At the default RotationSpeed of 50 and a step of 0.02, the factor is 1 and the body takes
  // mainRot at once.
  return Quat::lerp(body, mainRot, fdt * RotationSpeed);
}

void FlightSystem::onPhysicsStep() {
  auto* body = object().getComponent<RigidBody>();
  if (!body) return;
  float fdt = engine().time().fixedDeltaTime;
  Quat rot = transform().rotation();
  rot = AutoPilot ? autoPilotRotation(rot, fdt) : manualRotation(rot, fdt);
  transform().setRotation(rot);
  Vec3 v = (rot * Vec3::forward()) * (Speed + MoveSpeed);
  body->setVelocity(DirectVelocity ? v : Vec3::lerp(body->velocity(), v, fdt * DampingVelocity));
  float dt = engine().deltaTime();
  yaw = lerp(yaw, 0, dt);
  // MoveSpeed settles at Speed, so cruising velocity is twice Speed: 50 + 50 = 100 by default.
  // SpeedUp pulls it towards SpeedMax, for up to 110.
  MoveSpeed = lerp(MoveSpeed, Speed, dt);
}

void FlightSystem::AxisControl(Vec2 axis) {
  // Overwrites the stored pitch limit, so it stays changed after SimpleControl is switched off.
  if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
  float dt = engine().deltaTime();
  roll = lerp(roll, clampf(axis.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll, dt);
  pitch = lerp(pitch, clampf(axis.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch, dt);
}

void FlightSystem::TurnControl(float turn) { yaw += engine().deltaTime() * turn * SpeedYaw; }

void FlightSystem::SpeedUp(float delta) {
  // A negative delta would push MoveSpeed away from SpeedMax, so it is ignored.
  if (delta < 0) return;
  MoveSpeed = lerp(MoveSpeed, SpeedMax, delta * 10.f * engine().deltaTime());
}

void FlightSystem::SpeedUp() { MoveSpeed = lerp(MoveSpeed, SpeedMax, engine().deltaTime() * 10.f); }

}  // namespace rw
