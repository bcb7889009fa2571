/*
 * Waits one second in a routine, then asks the engine for the front-end scene.
 */
#include "frontend/LoadLevel.h"

#include "platform/core/Engine.h"
#include "race/RaceState.h"

namespace rw {

void LoadLevel::onStart() { startRoutine("Wait"); }

Routine LoadLevel::Wait() {
  co_await WaitSeconds{1.0};
  engine().loadScene(scenes::FrontEnd);
}

}  // namespace rw
