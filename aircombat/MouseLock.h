// MouseLock: the process-wide switch that hides the cursor and locks it to the window
// centre while the desktop flight controls are in use. Changes only through the setter.
#pragma once

namespace rw {

class MouseLock {
 public:
  static bool mouseLocked;
  static bool MouseLocked() { return mouseLocked; }
  // Hidden means locked to the centre; shown means free.
  static void MouseLocked(bool value);
};

}  // namespace rw
