/*
 * Describes the helicopter and prop components to the type registry, once the types of the modules
 * they build on are in. Each builder lambda names the members of one type, and a member left out
 * of it stays unknown to the registry.
 */
#include "props/PropsModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/heli/HeliModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "props/AddForce.h"
#include "props/BasicController.h"
#include "props/HeliPropeller.h"
#include "props/HeliSounds.h"
#include "props/Lifetime.h"

namespace rw {

void registerPropsTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerRenderTypes();
  registerPhysicsTypes();
  registerAudioTypes();
  registerHeliTypes();

  RW_REGISTER_TYPE(AddForce, Behaviour, [](TypeBuilder<AddForce>& t) {
    t.field(RW_MEMBER(Force))
        .field(RW_MEMBER(RandomForce))
        .field(RW_MEMBER(TurqueForce))
        .field(RW_MEMBER(RandomTurque));
  });
  // No builder, as this component declares no members of its own.
  RW_REGISTER_TYPE(BasicController, Behaviour, nullptr);
  // The three private warning flags are left out of the list.
  RW_REGISTER_TYPE(HeliPropeller, Behaviour, [](TypeBuilder<HeliPropeller>& t) {
    t.field(RW_MEMBER(RotorType))
        .field(RW_MEMBER(HeliBlades))
        .field(RW_MEMBER(HitParticles))
        .field(RW_MEMBER(BladesBlur))
        .runtime(RW_MEMBER(_hitForce))
        .runtime(RW_MEMBER(_heliEngineForceValue))
        .runtime(RW_MEMBER(_hit))
        .runtime(RW_MEMBER(_heli));
  });
  // Both members are filled by the component itself: _heli at creation, the engine value each
  // frame.
  RW_REGISTER_TYPE(HeliSounds, Behaviour, [](TypeBuilder<HeliSounds>& t) {
    t.runtime(RW_MEMBER(_heliEngineForceValue)).runtime(RW_MEMBER(_heli));
  });
  RW_REGISTER_TYPE(Lifetime, Behaviour,
                   [](TypeBuilder<Lifetime>& t) { t.field(RW_MEMBER(Seconds)); });
}

}  // namespace rw
