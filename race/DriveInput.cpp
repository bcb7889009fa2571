/*
 * Copies the keys, hold buttons, tilt reading and saved steering mode into one value, reading the
 * craft without changing it.
 */
#include "race/DriveInput.h"

#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/input/Input.h"
#include "race/JetSkiControls.h"

namespace rw {

DriveInput sampleLiveDriveInput(const JetSkiControls& craft) {
  Engine& engine = craft.engine();
  const Input& keys = engine.input();
  DriveInput in;
  in.keyW = keys.getKey(Key::W);
  in.keyS = keys.getKey(Key::S);
  in.keyA = keys.getKey(Key::A);
  in.keyD = keys.getKey(Key::D);
  in.SpeedCheck = craft.SpeedCheck;
  in.DecelerateCheck = craft.DecelerateCheck;
  in.BrakeCheck = craft.BrakeCheck;
  in.TurnLeftCheck = craft.TurnLeftCheck;
  in.TurnRightCheck = craft.TurnRightCheck;
  in.tiltX = keys.acceleration().x;
  // Looked up on each call rather than kept, so a switch of steering shows in the next snapshot.
  in.TiltCont = engine.prefs().getInt(prefkeys::TiltCont);
  return in;
}

}  // namespace rw
