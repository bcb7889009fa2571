/*
 * Looks up the active craft by object name and calls its Pause once the checks on component, time
 * scale and panel pass.
 */
#include "race/FocusPause.h"

#include "platform/core/Engine.h"
#include "race/JetSkiControls.h"

namespace rw {

bool pauseRaceOnFocusLoss(Engine& engine) {
  SceneObject* boat = engine.findActiveObject("Boat");
  auto* race = boat ? boat->getComponent<JetSkiControls>() : nullptr;
  if (!race || !race->enabled() || engine.timeScale() == 0) return false;
  if (!race->panels().inRaceShown()) return false;
  race->Pause();
  return true;
}

}  // namespace rw
