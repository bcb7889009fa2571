/*
 * Calls the launcher on each frame the button is held; with none set it warns once, and a frame
 * with the button up rearms the warning.
 */
#include "race/PointerButton.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "race/RocketLauncher.h"

namespace rw {

void PointerButton::onFrame() {
  if (!MoveForward) {
    warnedNoLauncher_ = false;
    return;
  }
  if (RocketLauncher* launcher = rl.get()) {
    launcher->Bullet_shots();
  } else if (!warnedNoLauncher_) {
    warnedNoLauncher_ = true;
    logWarning("PointerButton on " + object().path() + ": no rocketLauncher (rl) set, cannot fire");
  }
}

}  // namespace rw
