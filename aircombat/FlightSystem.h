// FlightSystem: the flight model of every aircraft, the player's and the AI pilots'.
// It writes the rigid body's rotation and velocity directly on every physics step (no
// forces): under manual flight from roll, pitch and yaw rates fed in by the player's
// input; under auto-pilot by turning toward a smoothed follow point and banking into the
// turn. The velocity always runs along the nose at Speed + MoveSpeed.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/weapons/DamageManager.h"
#include "platform/weapons/WeaponController.h"

namespace rw {

class RigidBody;

class FlightSystem : public Behaviour {
 public:
  float Speed = 50;
  float SpeedMax = 60;
  float RotationSpeed = 50;
  float SpeedPitch = 2;
  float SpeedRoll = 3;
  float SpeedYaw = 1;
  float DampingTarget = 10;
  bool AutoPilot = false;
  float MoveSpeed = 10;
  bool SimpleControl = false;
  bool FollowTarget = false;
  Vec3 PositionTarget{};
  Ref<DamageManager> DamageManage;
  Ref<WeaponController> WeaponControl;
  Vec3 positionTarget{};
  Quat mainRot = Quat::identity();
  float roll = 0;   // degrees per physics step
  float pitch = 0;  // degrees per physics step
  float yaw = 0;    // degrees per physics step; decays to 0
  Vec2 LimitAxisControl{2, 1};
  bool FixedX = false;
  bool FixedY = false;
  bool FixedZ = false;
  float Mess = 30;  // the body's mass
  bool DirectVelocity = true;
  float DampingVelocity = 5;

  void onStart() override;
  void onPhysicsStep() override;

  void AxisControl(Vec2 axis);
  void TurnControl(float turn);
  void SpeedUp(float delta);
  void SpeedUp();

 private:
  Quat autoPilotRotation(Quat body, float fdt);
  Quat manualRotation(Quat body, float fdt);
};

}  // namespace rw
