/*
 * Looks up the active object "Boat" and calls Pause on its enabled JetSkiControls; in every
 * refused case it returns false and changes nothing.
 */
#include "race/FocusPause.h"

#include "platform/core/Engine.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {

constexpr size_t kInRacePanel = 0;

}  // namespace

bool pauseRaceOnFocusLoss(Engine& engine) {
  SceneObject* boat = engine.findActiveObject("Boat");
  auto* race = boat ? boat->getComponent<JetSkiControls>() : nullptr;
  // The quit dialog can lie over a visible in-race panel, so the zero time scale is what refuses a
  // pause there.
  if (!race || !race->enabled() || engine.timeScale() == 0) return false;
  SceneObject* inRace =
      race->MenuPanel.size() > kInRacePanel ? race->MenuPanel[kInRacePanel].get() : nullptr;
  if (!inRace || !inRace->activeInHierarchy()) return false;
  race->Pause();
  return true;
}

}  // namespace rw
