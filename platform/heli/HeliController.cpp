#include "platform/heli/HeliController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace rw {

namespace {
// Below this the rotor disc is tilted so far that holding height would ask for
// runaway thrust; the climb controller stops compensating for tilt there.
constexpr float kMinUpright = 0.5f;
// A collective this close to centre counts as let go (a gamepad stick at rest).
constexpr float kCentred = 0.05f;

float keyPair(const Input& in, Key negative, Key positive) {
  return (in.getKey(positive) ? 1.f : 0.f) - (in.getKey(negative) ? 1.f : 0.f);
}
}  // namespace

void HeliController::onCreate() {
  maxForceValid();
  if (!body()) {
    warnedNoBody_ = true;
    logWarning("HeliController on " + object().path() +
               ": no RigidBody, the helicopter cannot fly");
  }
}

RigidBody* HeliController::body() const { return object().getComponent<RigidBody>(); }

bool HeliController::maxForceValid() {
  if (MaxEngineForce > 0.f) return true;
  if (!warnedMaxForce_) {
    warnedMaxForce_ = true;
    logError("HeliController on " + object().path() +
             ": MaxEngineForce must be greater than 0 (is " + std::to_string(MaxEngineForce) +
             "); the engine gives no power");
  }
  return false;
}

float HeliController::engineFraction() {
  if (!maxForceValid()) return 0.f;
  return CurEngineForce / MaxEngineForce;
}

HeliController::Controls HeliController::readControls() const {
  const Input& in = engine().input();
  auto axis = [&](Key negative, Key positive, const std::string& name) {
    return clampf(keyPair(in, negative, positive) + in.getAxis(name), -1.f, 1.f);
  };
  Controls c;
  c.collective = axis(Key::S, Key::W, CollectiveAxis);
  c.pitch = axis(Key::Down, Key::Up, PitchAxis);
  c.roll = axis(Key::Left, Key::Right, RollAxis);
  c.yaw = axis(Key::A, Key::D, YawAxis);
  return c;
}

void HeliController::onPhysicsStep() {
  const float dt = engine().deltaTime();
  if (engine().input().getKeyDown(Key::Space)) ToggleEngine();
  const float previousCollective = controls_.collective;
  controls_ = readControls();
  startOnCollective(previousCollective);
  spool(dt);
  if (RigidBody* rb = body()) {
    lift(*rb);
    stabilise(*rb);
  } else if (!warnedNoBody_) {
    warnedNoBody_ = true;
    logWarning("HeliController on " + object().path() +
               ": no RigidBody, the helicopter cannot fly");
  }
  stepsSinceSpin_ = std::min(stepsSinceSpin_ + 1, 2);
}

void HeliController::spool(float dt) {
  if (!maxForceValid()) return;
  const float target = EngineOn ? MaxEngineForce : 0.f;
  const bool up = target > CurEngineForce;
  // A striking rotor bleeds power (HeliPropeller); the engine wins none back meanwhile.
  if (HeliBladesHitting && up) return;
  const float rate = up ? SpoolRate : SpoolDownRate;
  CurEngineForce = moveTowards(CurEngineForce, target, rate * MaxEngineForce * dt);
}

// The pilot who pushes the collective up wants the rotor turning: a stopped engine starts
// on the push itself, not while it is held, so Space still stops it under a held climb.
void HeliController::startOnCollective(float previousCollective) {
  if (!EngineOn && controls_.collective > kCentred && previousCollective <= kCentred) StartEngine();
}

// The climb rate to ask for: the pilot's, or, with the collective centred, the one that
// brings the craft back to the held height.
float HeliController::wantedClimb(float height) {
  if (std::abs(controls_.collective) > kCentred) {
    heldHeight_.reset();
    return controls_.collective * MaxClimbRate;
  }
  if (!heldHeight_) heldHeight_ = height;
  return clampf((*heldHeight_ - height) * HoldStiffness, -MaxClimbRate, MaxClimbRate);
}

// Thrust along the rotor axis that closes the gap between the asked and the actual
// climb rate, on top of the craft's weight, never more than the engine gives.
void HeliController::lift(RigidBody& rb) {
  if (CurEngineForce <= 0.f) {
    // Without power the craft falls where it will; the hold starts again where it is.
    heldHeight_.reset();
    return;
  }
  const Vec3 up = transform().up();
  const float weight = rb.mass * -Physics::gravity().y;
  const float climb = wantedClimb(transform().position().y);
  const float correction = rb.mass * (climb - rb.velocity().y) * ClimbResponse;
  const float thrust =
      clampf((weight + correction) / std::max(up.y, kMinUpright), 0.f, CurEngineForce);
  rb.addForce(up * thrust, ForceMode::Force);
}

// A spring towards the asked tilt (heading kept) with damping, and a turn-rate hold
// about the vertical, both as angular accelerations so the feel does not depend on
// the craft's mass.
void HeliController::stabilise(RigidBody& rb) {
  const float heading = transform().eulerAngles().y;
  const Quat wanted = Quat::euler(controls_.pitch * MaxTilt, heading, -controls_.roll * MaxTilt);
  const Vec3 tiltError = Vec3::cross(transform().up(), wanted * Vec3::up());
  const Vec3 spin = rb.angularVelocity();
  Vec3 accel = tiltError * TiltStiffness - Vec3{spin.x, 0.f, spin.z} * TiltDamping;
  if (stepsSinceSpin_ >= 2) accel.y = (controls_.yaw * MaxYawRate - spin.y) * YawResponse;
  rb.addTorque(accel, ForceMode::Acceleration);
}

void HeliController::RotateAround(float force) {
  if (CurEngineForce <= 0.f) return;
  RigidBody* rb = body();
  if (!rb) return;
  const Vec3 v = rb->angularVelocity();
  const Vec3 target{v.x, -engineFraction() * force, v.z};
  const float t = clampf(engine().deltaTime(), 0.f, 1.f);
  rb->setAngularVelocity(v + (target - v) * t);
  stepsSinceSpin_ = 0;
}

}  // namespace rw
