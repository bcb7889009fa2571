/*
 * Switches its own object off once the garage panel, if set, is inactive in the hierarchy, its
 * parents included.
 */
#include "frontend/GarageStage.h"

#include "platform/core/SceneObject.h"

namespace rw {

void GarageStage::onLateFrame() {
  const SceneObject* panel = garage.get();
  if (panel && !panel->activeInHierarchy()) object().setActive(false);
}

}  // namespace rw
