// HeliSounds: the engine sound of a helicopter, on a child of the helicopter object
// with an AudioSource. Every frame the source's volume follows the engine power as a
// fraction of the maximum and its pitch sits 0.1 above it, so the rotor whines up as
// the engine spools. The clip, its looping and its start are the source's own settings.
//
// Depends on: core, audio, heli.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class HeliSounds : public Behaviour {
 public:
  // ---- Fields, in declared order ----
  float _heliEngineForceValue = 0.f;  // engine power as a fraction of the maximum
  Ref<SceneObject> _heli;             // the parent: the helicopter

  void onCreate() override;
  void onFrame() override;

 private:
  bool warned_ = false;
  void warnOnce(const char* what);
};

}  // namespace rw
