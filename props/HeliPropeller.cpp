#include "props/HeliPropeller.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/heli/HeliController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace rw {

namespace {
// Below this engine force value the blades are too slow to strike anything.
constexpr float kStrikeThreshold = 0.3f;
// A body at least this heavy does not set the craft spinning.
constexpr float kSpinMassLimit = 10.f;
// Spin strength from a strike on static scenery.
constexpr float kStaticHitForce = 10.f;
// How fast the spin after a strike dies away, per second.
constexpr float kHitForceDecay = 6.f;
// Sustained strikes bleed power at this fraction of the maximum per second...
constexpr float kPowerBleed = 0.6f;
// ...down to this fraction of the maximum.
constexpr float kPowerFloor = 0.75f;
constexpr float kPushStrength = 100.f;
}  // namespace

void HeliPropeller::onCreate() {
  SceneObject* parent = object().parent();
  _heli = parent;
  if (!parent) logWarning("HeliPropeller on " + object().path() + ": no parent helicopter");
}

HeliController* HeliPropeller::controller() {
  SceneObject* heli = _heli.get();
  HeliController* c = heli ? heli->getComponent<HeliController>() : nullptr;
  // While the helicopter is torn down its rotors still hear the last trigger ends; a
  // controller already gone then is not a set-up fault.
  if (!c && !object().destroying() && !warnedNoController_) {
    warnedNoController_ = true;
    logWarning("HeliPropeller on " + object().path() +
               ": the helicopter has no HeliController; blades turn but strikes do not spin it");
  }
  return c;
}

bool HeliPropeller::striking(const Collider& other) const {
  return !other.isTrigger && _heliEngineForceValue > kStrikeThreshold;
}

void HeliPropeller::onTriggerBegin(Collider& other) {
  if (!striking(other)) return;
  if (HeliController* c = controller()) c->HeliBladesHitting = true;
}

void HeliPropeller::onTriggerStay(Collider& other) {
  if (!striking(other)) return;
  _hit = true;
  strike(other);
}

void HeliPropeller::strike(Collider& other) {
  auto* body = other.object().getComponent<RigidBody>();
  if (!body) {
    _hitForce = kStaticHitForce;
    return;
  }
  if (body->mass < kSpinMassLimit) _hitForce = body->mass;
  const float push = _heliEngineForceValue * kPushStrength;
  body->addForce(-transform().right() * push, ForceMode::Force);
  body->addForce(Vec3::up() * push, ForceMode::Force);
}

void HeliPropeller::onTriggerEnd(Collider& other) {
  if (other.isTrigger) return;
  if (HeliController* c = controller()) c->HeliBladesHitting = false;
  _hit = false;
}

void HeliPropeller::onPhysicsStep() {
  const float dt = engine().deltaTime();
  _heliEngineForceValue = 1.f;
  HeliController* c = (_hitForce > 0.f || _hit) ? controller() : nullptr;
  if (_hitForce > 0.f) {
    if (c) c->RotateAround(_hitForce);
    _hitForce -= kHitForceDecay * dt;
  }
  if (c && _hit && c->CurEngineForce > kPowerFloor * c->MaxEngineForce)
    c->CurEngineForce -= dt * kPowerBleed * c->MaxEngineForce;
  turnBlades(dt);
  fadeBlur();
}

void HeliPropeller::turnBlades(float dt) {
  SceneObject* blades = HeliBlades.get();
  if (!blades) {
    if (!warnedNoBlades_) {
      warnedNoBlades_ = true;
      logError("HeliPropeller on " + object().path() + ": HeliBlades is not set");
    }
    return;
  }
  const Vec3 axis = RotorType == Type::TailRotor ? Vec3::forward() : Vec3::up();
  blades->transform().rotate(axis, _heliEngineForceValue * kBladeDegreesPerSecond * dt);
}

void HeliPropeller::fadeBlur() {
  SceneObject* blur = BladesBlur.get();
  if (!blur) return;
  auto* renderer = blur->getComponent<MeshRenderer>();
  if (!renderer) {
    if (!warnedNoBlurRenderer_) {
      warnedNoBlurRenderer_ = true;
      logWarning("HeliPropeller on " + object().path() + ": BladesBlur has no MeshRenderer");
    }
    return;
  }
  renderer->material().color = Color(1.f, 1.f, 1.f, _heliEngineForceValue - 0.2f);
}

}  // namespace rw
