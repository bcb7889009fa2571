/*
 * Turns player input into calls on the aircraft's FlightSystem and its weapon controller. The
 * start step finds the aircraft's parts and lays out the touch areas; after that each frame runs
 * exactly one of the two control schemes, or neither while inactive or without a flight system.
 * Both schemes and the optional buttons share the same settings and helpers.
 */
#include "aircombat/PlayerController.h"

#include "aircombat/MouseLock.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

void PlayerController::onStart() {
  flight = object().getComponent<FlightSystem>();
  View = engine().findComponent<FlightView>();
  Vec2 screen = engine().app().screenSize();
  int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  float half = static_cast<float>(w / 2), height = static_cast<float>(h);
  // Touch areas count y from the bottom. On a 1280 x 720 screen the stick covers x 0 to 640 and y
  // 0 to 620, the switch strip sits above it up to 720, and the throttle strip takes the lowest 50
  // pixels.
  controllerTouch = TouchScreenVal(Rect(0, 0, half, height - 100));
  fireTouch = TouchScreenVal(Rect(half, 0, half, height));
  switchTouch = TouchScreenVal(Rect(0, height - 100, half, 100));
  sliceTouch = TouchScreenVal(Rect(0, 0, half, 50));
  // Kept because simple control on the desktop overwrites DirectVelocity and needs a value to
  // return to.
  if (flight) directVelBack = flight->DirectVelocity;
}

void PlayerController::onFrame() {
  if (!flight || !Active) return;
  // The flag latches: once set, input is no longer tested and idle frames stay with the desktop
  // scheme.
  if (DesktopControls && !desktopInUse) desktopInUse = desktopInputSeen();
  if (desktopInUse)
    DesktopController();
  else
    MobileController();
}

// Only what the desktop scheme itself reads counts, so Escape for the pause menu or a
// finger on a touch screen leaves the touch scheme in charge.
bool PlayerController::desktopInputSeen() const {
  const Input& in = engine().input();
  return in.getAxis("Horizontal") != 0 || in.getAxis("Vertical") != 0 ||
         in.getAxis("Mouse X") != 0 || in.getAxis("Mouse Y") != 0 || in.getButton("Fire1") ||
         in.getButton("Fire2") || in.getKeyDown(Key::C);
}

// An aircraft built without a weapon controller simply has nothing to fire.
void PlayerController::fire() {
  if (flight && flight->WeaponControl) flight->WeaponControl->LaunchWeapon();
}

void PlayerController::cycleWeapon() {
  if (!flight || !flight->WeaponControl) return;
  WeaponController& w = *flight->WeaponControl;
  w.CurrentWeapon += 1;
  // Wraps to the first weapon: with three, 2 becomes 3 and then 0. An empty list also ends at 0.
  if (w.CurrentWeapon >= w.count()) w.CurrentWeapon = 0;
}

void PlayerController::MobileController() {
  if (!flight) return;
  FlightSystem& f = *flight;
  f.SimpleControl = SimpleControl;
  float turn = 0;
  if (Acceleration) {
    Vec3 a = engine().input().acceleration();
    // Pitch is neutral at a.y = -0.3, a device held slightly tilted. With sensitivity 5, a tilt of
    // (0.2, -0.1) gives the axis (1, 0.5).
    Vec2 axis = Vec2{a.x, (a.y + 0.3f) * 0.5f} * AccelerationSensitivity;
    f.FixedX = false;
    f.FixedY = false;
    f.FixedZ = true;
    f.AxisControl(axis);
    turn = axis.x;
  } else {
    f.FixedX = true;
    f.FixedY = false;
    f.FixedZ = true;
    Vec2 d = controllerTouch.OnDragDirection(true);
    // Long drags are cut to length 1 but keep their direction, so (3, -4) becomes (0.6, -0.8). At
    // sensitivity 5 the axis is then (2.1, 2.8) and the turn 0.9.
    Vec2 c = d.length() > 1 ? d * (1.f / d.length()) : d;
    f.AxisControl(Vec2{c.x, -c.y} * (AccelerationSensitivity * 0.7f));
    turn = c.x * AccelerationSensitivity * 0.3f;
  }
  f.TurnControl(turn);
  // Called only to refresh slideVal, so it must come before the read. The value outlives the
  // touch, and the throttle holds when the finger lifts: x = 320 in a 640-wide strip stays 0.5.
  sliceTouch.OnDragDirection(true);
  f.SpeedUp(sliceTouch.slideVal.x);
  if (fireTouch.OnTouchPress()) fire();
  // The switch strip is polled like the others; a press there has no action of its own.
  switchTouch.OnTouchPress();
}

void PlayerController::DesktopController() {
  if (!flight) return;
  FlightSystem& f = *flight;
  Input& in = engine().input();
  f.SimpleControl = SimpleControl;
  MouseLock::MouseLocked(true);
  f.AxisControl(Vec2{in.getAxis("Mouse X"), in.getAxis("Mouse Y")});
  if (SimpleControl) {
    f.DirectVelocity = false;
    f.TurnControl(in.getAxis("Mouse X"));
  } else {
    // Gives the aircraft back its own setting once simple control is switched off.
    f.DirectVelocity = directVelBack;
  }
  f.TurnControl(in.getAxis("Horizontal"));
  f.SpeedUp(in.getAxis("Vertical"));
  if (in.getButton("Fire1")) fire();
  // Firing repeats while its button is held, but the weapon changes once per press.
  if (in.getButtonDown("Fire2")) cycleWeapon();
  if (in.getKeyDown(Key::C) && View) View->SwitchCameras();
}

void PlayerController::onGui() {
  if (!ShowHowto) return;
  if (skin) Gui::skin = skin;
  if (Gui::button(Rect(20, 150, 200, 40),
                  std::string("Gyroscope ") + (Acceleration ? "True" : "False")))
    Acceleration = !Acceleration;
  // The button call comes first in the condition because it also draws; testing View first would
  // hide the button when there is no view.
  if (Gui::button(Rect(20, 200, 200, 40), "Change View") && View) View->SwitchCameras();
  if (Gui::button(Rect(20, 250, 200, 40), "Change Weapons") && flight) cycleWeapon();
  if (Gui::button(Rect(20, 300, 200, 40),
                  std::string("Simple Control ") + (SimpleControl ? "True" : "False")) &&
      flight)
    SimpleControl = !SimpleControl;
}

}  // namespace rw
