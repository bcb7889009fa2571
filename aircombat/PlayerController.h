// PlayerController: the player's flight input. Every frame it runs the touch scheme: a
// drag stick over the left half of the screen (or device tilt instead), a throttle strip
// along the bottom of the left half and a fire area over the right half. A keyboard-and-
// mouse scheme is available as DesktopController. Optional on-screen buttons toggle tilt
// and simple control and switch the view and the weapon.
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

  void onStart() override;
  void onFrame() override;
  void onGui() override;

  void MobileController();
  void DesktopController();

 private:
  void cycleWeapon();
  void fire();
};

}  // namespace rw
