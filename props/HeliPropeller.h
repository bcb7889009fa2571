// HeliPropeller: one rotor of a helicopter, on a child of the helicopter object that
// carries the rotor's trigger volume. Every physics step it turns the visible blades
// and sets the blur disc's opacity; a solid body inside the volume is struck: pushed
// sideways and upwards, the helicopter is set spinning about the vertical (through its
// controller's RotateAround) and a sustained strike bleeds engine power down to three
// quarters of the maximum.
//
// A rotor whose parent has no HeliController still turns and still pushes what it
// strikes; only the controller's part (spin, power bleed, HeliBladesHitting) is skipped.
//
// Depends on: core, physics (colliders, bodies), render (blur material), heli.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace rw {

class HeliController;

class HeliPropeller : public Behaviour {
 public:
  enum class Type : int32_t { MainRotor = 0, TailRotor = 1 };

  // ---- Fields, in declared order ----
  Type RotorType = Type::MainRotor;        // main: blades turn about local up; tail: local forward
  Ref<SceneObject> HeliBlades;             // required
  std::shared_ptr<Template> HitParticles;  // kept for the scene; the rotor makes no particles
  Ref<SceneObject> BladesBlur;             // optional, with a MeshRenderer
  float _hitForce = 0.f;                   // spin still to apply after a strike
  float _heliEngineForceValue = 0.f;       // 1 from the first physics step on
  bool _hit = false;                       // a solid body is inside the rotor volume
  Ref<SceneObject> _heli;                  // the parent: the helicopter

  // Blade speed at full engine force value, degrees per second.
  static constexpr float kBladeDegreesPerSecond = 600.f;

  void onCreate() override;
  void onTriggerBegin(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void onTriggerEnd(Collider& other) override;
  void onPhysicsStep() override;

 private:
  HeliController* controller();
  bool striking(const Collider& other) const;
  void strike(Collider& other);
  void turnBlades(float dt);
  void fadeBlur();
  bool warnedNoController_ = false;
  bool warnedNoBlades_ = false;
  bool warnedNoBlurRenderer_ = false;
};

}  // namespace rw
