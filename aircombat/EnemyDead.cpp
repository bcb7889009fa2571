/*
 * Credits a kill to the scene's GameManager.
 */
#include "aircombat/EnemyDead.h"

#include "aircombat/GameManager.h"
#include "aircombat/PlayerManager.h"
#include "platform/core/Engine.h"

namespace rw {

void EnemyDead::OnDead(SceneObject* killer) {
  Ref<SceneObject> k(killer);
  // A null killer, or one already being destroyed, earns nothing.
  if (!k || k->destroying() || !k->getComponent<PlayerManager>()) return;
  auto* game = engine().findComponent<GameManager>();
  if (!game) return;
  game->Score += ScoreAdd;
  game->Killed += 1;
}

}  // namespace rw
