/*
 * Copies the parent helicopter's engine fraction into the volume and pitch of this object's
 * AudioSource; the parent is kept from creation, but controller and source are looked up anew each
 * frame.
 */
#include "props/HeliSounds.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/heli/HeliController.h"

namespace rw {

namespace {
constexpr float kPitchAbovePower = 0.1f;
}

void HeliSounds::onCreate() { _heli = object().parent(); }

void HeliSounds::warnOnce(const char* what) {
  // One flag serves both faults: once either is reported, the other stays silent.
  if (warned_) return;
  warned_ = true;
  logWarning("HeliSounds on " + object().path() + ": " + what +
             ", the engine sound stays as it is");
}

void HeliSounds::onFrame() {
  SceneObject* heli = _heli.get();
  auto* controller = heli ? heli->getComponent<HeliController>() : nullptr;
  if (!controller) return warnOnce("the helicopter has no HeliController");
  auto* source = object().getComponent<AudioSource>();
  if (!source) return warnOnce("no AudioSource on this object");
  _heliEngineForceValue = controller->engineFraction();
  source->volume = _heliEngineForceValue;
  // At half power: volume 0.5, pitch 0.6.
  source->pitch = _heliEngineForceValue + kPitchAbovePower;
}

}  // namespace rw
