/*
 * Looks up the aircraft's indicator and controller at creation and passes the cockpit cameras on
 * at start. The indicator fills its camera list in its own onCreate, so the list is read no
 * earlier than onStart.
 */
#include "aircombat/PlayerManager.h"

#include "aircombat/FlightView.h"
#include "aircombat/Indicator.h"
#include "aircombat/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace rw {

void PlayerManager::onCreate() {
  Indicate = object().getComponent<Indicator>();
  PlayerControl = object().getComponent<PlayerController>();
}

void PlayerManager::onStart() {
  auto* view = engine().findComponent<FlightView>();
  if (!Indicate || Indicate->CockpitCamera.empty() || !view) return;
  for (auto& cam : Indicate->CockpitCamera)
    if (cam) view->AddCamera(&cam->object());
}

}  // namespace rw
