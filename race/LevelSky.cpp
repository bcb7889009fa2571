/*
 * Copies the component's sky colour to the main camera once at start; without a main camera it
 * warns and changes nothing.
 */
#include "race/LevelSky.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace rw {

void LevelSky::onStart() {
  Camera* camera = Camera::main();
  if (!camera) {
    logWarning("LevelSky: no main camera to colour the sky of " + object().path());
    return;
  }
  camera->background = background;
}

}  // namespace rw
