// PlayerController: the player's flight input. Every frame it runs the touch scheme: a
// drag stick over the left half of the screen (or device tilt instead), a throttle strip
// along the bottom of the left half and a fire area over the right half. A keyboard-and-
// mouse scheme is available as DesktopController. Optional on-screen buttons toggle tilt
// and simple control and switch the view and the weapon.
// With `DesktopControls` set, a player at a keyboard and mouse takes over: from the first
// frame with a flight key, a mouse button or mouse motion the desktop scheme runs instead
// of the touch scheme, for the rest of the flight.
#pragma once

#include <memory>

#include "aircombat/FlightSystem.h"
#include "aircombat/FlightView.h"
#include "aircombat/TouchScreenVal.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Gui.h"

namespace rw {

class PlayerController : public Behaviour {
 public:
  Ref<FlightSystem> flight;
  Ref<FlightView> View;
  bool Active = true;
  bool SimpleControl = false;
  bool Acceleration = false;  // steer by tilt instead of the drag stick
  float AccelerationSensitivity = 5;
  TouchScreenVal controllerTouch;  // the drag stick
  TouchScreenVal fireTouch;
  TouchScreenVal switchTouch;
  TouchScreenVal sliceTouch;  // the throttle strip
  bool directVelBack = false;
  std::shared_ptr<GuiSkin> skin;
  bool ShowHowto = false;
  bool DesktopControls = false;  // let a keyboard-and-mouse player take over
  bool desktopInUse = false;     // the desktop scheme has taken over

  void onStart() override;
  void onFrame() override;
  void onGui() override;

  void MobileController();
  void DesktopController();

 private:
  bool desktopInputSeen() const;
  void cycleWeapon();
  void fire();
};

}  // namespace rw
