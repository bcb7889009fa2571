/*
 * Keeps the padlock object active exactly while the button beside it is not interactable, checked
 * at start and in each late frame; without a button or a Lock it changes nothing.
 */
#include "frontend/LevelLock.h"

#include "platform/core/Log.h"
#include "platform/ui/UiButton.h"

namespace rw {

void LevelLock::onStart() {
  if (!object().getComponent<UiButton>())
    logWarning("LevelLock on " + object().path() + ": no UiButton to follow");
  follow();
}

void LevelLock::onLateFrame() { follow(); }

void LevelLock::follow() {
  auto* button = object().getComponent<UiButton>();
  if (!button || !Lock) return;
  const bool locked = !button->interactable;
  if (Lock->activeSelf() != locked) Lock->setActive(locked);
}

}  // namespace rw
