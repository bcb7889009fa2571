/*
 * Stores the flag first, so it changes even without an engine, then makes the cursor match it.
 */
#include "aircombat/MouseLock.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace rw {

bool MouseLock::mouseLocked = false;

void MouseLock::MouseLocked(bool value) {
  mouseLocked = value;
  if (!Engine::exists()) return;
  Input& in = Engine::current().input();
  in.setCursorVisible(!value);
  in.setCursorLocked(value);
}

}  // namespace rw
