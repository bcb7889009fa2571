// DriveInput: everything the craft's driving reads in one physics step, taken once at the
// start of the step. The craft drives from this snapshot alone, so a step can be driven
// from recorded input as well as from the live keys, buttons and accelerometer.
//
// A DriveInputSource hands out one snapshot per step. The live source samples the engine's
// keys and accelerometer, the craft's hold buttons and the saved steering mode as they are
// at that moment; a run being replayed or recorded puts its own source in front of the
// craft (JetSkiControls::setDriveInputSource).
//
// Not in the snapshot: Escape, which opens the quit dialog rather than driving, and the
// speedometer needle, which follows the hold buttons every frame.
#pragma once

#include <cstdint>

namespace rw {

class JetSkiControls;

struct DriveInput {
  // Keys held: W accelerates, S reverses, A and D turn (button steering only).
  bool keyW = false;
  bool keyS = false;
  bool keyA = false;
  bool keyD = false;
  // The on-screen hold buttons, as the craft's flags of the same names.
  bool SpeedCheck = false;
  bool DecelerateCheck = false;
  bool BrakeCheck = false;
  bool TurnLeftCheck = false;
  bool TurnRightCheck = false;
  float tiltX = 0;       // the device's sideways acceleration, g; positive steers right
  int32_t TiltCont = 0;  // the saved steering mode: 0 buttons, 1 tilt, other values neither

  bool operator==(const DriveInput&) const = default;
};

class DriveInputSource {
 public:
  virtual ~DriveInputSource() = default;
  // The input of the craft's physics step that is about to run; called once per step.
  virtual DriveInput sample(const JetSkiControls& craft) = 0;
};

// The keys, accelerometer and saved steering mode of the craft's engine and the craft's
// hold buttons, as they are now.
DriveInput sampleLiveDriveInput(const JetSkiControls& craft);

class LiveDriveInput final : public DriveInputSource {
 public:
  DriveInput sample(const JetSkiControls& craft) override { return sampleLiveDriveInput(craft); }
};

}  // namespace rw
