#include "props/PropsModule.h"

#include "platform/core/TypeRegistry.h"
#include "props/AddForce.h"
#include "props/BasicController.h"
#include "props/HeliPropeller.h"
#include "props/HeliSounds.h"
#include "props/Lifetime.h"

namespace rw {

void registerPropsTypes() {
  RW_REGISTER_TYPE(AddForce, Behaviour, [](TypeBuilder<AddForce>& t) {
    t.field("Force", &AddForce::Force)
        .field("RandomForce", &AddForce::RandomForce)
        .field("TurqueForce", &AddForce::TurqueForce)
        .field("RandomTurque", &AddForce::RandomTurque);
  });
  RW_REGISTER_TYPE(BasicController, Behaviour, nullptr);
  RW_REGISTER_TYPE(HeliPropeller, Behaviour, [](TypeBuilder<HeliPropeller>& t) {
    t.field("RotorType", &HeliPropeller::RotorType)
        .field("HeliBlades", &HeliPropeller::HeliBlades)
        .field("HitParticles", &HeliPropeller::HitParticles)
        .field("BladesBlur", &HeliPropeller::BladesBlur)
        .runtime("_hitForce", &HeliPropeller::_hitForce)
        .runtime("_heliEngineForceValue", &HeliPropeller::_heliEngineForceValue)
        .runtime("_hit", &HeliPropeller::_hit)
        .runtime("_heli", &HeliPropeller::_heli);
  });
  RW_REGISTER_TYPE(HeliSounds, Behaviour, [](TypeBuilder<HeliSounds>& t) {
    t.runtime("_heliEngineForceValue", &HeliSounds::_heliEngineForceValue)
        .runtime("_heli", &HeliSounds::_heli);
  });
  RW_REGISTER_TYPE(Lifetime, Behaviour,
                   [](TypeBuilder<Lifetime>& t) { t.field("Seconds", &Lifetime::Seconds); });
}

}  // namespace rw
