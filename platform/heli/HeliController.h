// HeliController: flies a helicopter on its RigidBody. The engine spools its power
// (CurEngineForce) up towards MaxEngineForce while running and down to 0 when stopped;
// that power caps the rotor thrust. The pilot does not fly the raw forces: the
// collective asks for a climb rate, the cyclic for a tilt angle and the pedals for a
// turn rate, and the controller works out the thrust and the turning accelerations
// that reach them. Left alone the craft hovers level, holds its heading and holds the
// height at which the collective was let go (it brakes, and settles back there if its
// climb carried it past).
//
// Keys: Space starts / stops the engine (pushing the collective up also starts a
// stopped one), W / S climb / descend, A / D turn left / right,
// Up / Down tilt the nose down (forward) / up, Left / Right roll left / right. Each
// control also reads a named input axis (a gamepad or a script feeds it), added to its
// keys and clamped to [-1, 1].
//
// Rotor strikes reach the craft through RotateAround; while a strike spins it the
// pedals lose their grip, so the spin is felt. While a rotor strikes (HeliBladesHitting)
// the engine does not spool up, so the strike's power bleed is not undone.
//
// Depends on: core, input, physics (RigidBody, gravity).
#pragma once

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace rw {

class RigidBody;

class HeliController : public Behaviour {
 public:
  // ---- Fields, in declared order ----
  float MaxEngineForce = 2000.f;   // full engine power: the most thrust the rotor gives, newtons
  float CurEngineForce = 0.f;      // current power, 0 .. MaxEngineForce
  bool HeliBladesHitting = false;  // a rotor is striking a solid body
  bool EngineOn = false;           // the engine runs (and spools up) rather than winds down
  float SpoolRate = 0.25f;         // fraction of MaxEngineForce gained per second
  float MaxClimbRate = 6.f;        // metres per second at full collective
  float ClimbResponse = 6.f;       // per second: how fast the climb-rate error is closed
  float MaxTilt = 20.f;            // degrees of pitch or roll at full cyclic
  float TiltStiffness = 8.f;       // angular acceleration per radian of tilt error
  float TiltDamping = 4.f;         // angular acceleration per radian per second of tilting
  float MaxYawRate = 1.5f;         // radians per second at full pedal
  float YawResponse = 3.f;         // per second: how fast the turn-rate error is closed
  std::string CollectiveAxis = "Heli Collective";
  std::string PitchAxis = "Heli Pitch";
  std::string RollAxis = "Heli Roll";
  std::string YawAxis = "Heli Yaw";
  float SpoolDownRate = 0.25f;  // fraction of MaxEngineForce lost per second once stopped
  float HoldStiffness = 1.5f;   // climb rate asked per metre below the held height, 1/s

  // The pilot's inputs of the last physics step, each in [-1, 1].
  struct Controls {
    float collective = 0;  // + climb
    float pitch = 0;       // + nose down
    float roll = 0;        // + roll right
    float yaw = 0;         // + nose right
  };

  void onCreate() override;
  void onPhysicsStep() override;

  // Drives the spin about the world vertical towards -(power fraction) × force rad/s,
  // a fraction `step` of the way per physics step. Nothing happens with no power.
  void RotateAround(float force);
  void StartEngine() { EngineOn = true; }
  void StopEngine() { EngineOn = false; }
  void ToggleEngine() { EngineOn = !EngineOn; }

  // CurEngineForce / MaxEngineForce; 0 (with one logged error) when MaxEngineForce is not
  // positive, so a bad value never divides by zero.
  float engineFraction();
  const Controls& controls() const { return controls_; }
  RigidBody* body() const;

 private:
  Controls readControls() const;
  void spool(float dt);
  void startOnCollective(float previousCollective);
  float wantedClimb(float height);
  void lift(RigidBody& rb);
  void stabilise(RigidBody& rb);
  bool maxForceValid();

  Controls controls_;
  // The height the hover holds while the collective is centred, taken when it centres
  // (or when the rotor gets power back); unset while the pilot climbs or descends.
  std::optional<float> heldHeight_;
  // Physics steps since RotateAround last ran; the pedals hold the heading again once a
  // whole step has passed without one.
  int stepsSinceSpin_ = 2;
  bool warnedMaxForce_ = false;
  bool warnedNoBody_ = false;
};

}  // namespace rw
