/*
 * Ends the game through the type registry; if the type is unregistered or no such component is
 * found, the death passes quietly.
 */
#include "platform/weapons/PlayerDead.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

void PlayerDead::OnDead(SceneObject* killer) {
  if (const TypeInfo* keeper = TypeRegistry::global().find("GameManager")) {
    if (Component* game = engine().findComponent(*keeper))
      engine().callOperation(*game, "GameOver");
  }
  FlightOnDead::OnDead(killer);
}

}  // namespace rw
