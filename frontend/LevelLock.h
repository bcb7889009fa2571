// LevelLock: the padlock of a level button. It sits on the button and shows its Lock
// object while that button is not interactable, so a level not reached yet reads as
// locked at a glance. The menu opens the buttons during its start-up, so the lock
// follows the button every frame rather than once.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

class LevelLock : public Behaviour {
 public:
  Ref<SceneObject> Lock;

  void onStart() override;
  void onLateFrame() override;

 private:
  void follow();
};

}  // namespace rw
