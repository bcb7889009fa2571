/*
 * Keeps a running score and a kill count, both zeroed at start; each AddScore call counts as one
 * kill.
 */
#include "aircombat/GameManager.h"

#include "aircombat/GameUI.h"
#include "platform/core/Engine.h"

namespace rw {

void GameManager::onStart() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int32_t score) {
  Score += score;
  Killed += 1;
}

void GameManager::GameOver() {
  if (auto* ui = engine().findComponent<GameUI>()) ui->Mode = 1;
}

}  // namespace rw
