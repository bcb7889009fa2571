// GameManager: the score keeper of an air-combat scene: the player's score and kills,
// and the switch of the HUD to its game-over screen.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class GameManager : public Behaviour {
 public:
  int32_t Score = 0;
  int32_t Killed = 0;

  void onStart() override;
  void AddScore(int32_t score);
  void GameOver();
};

}  // namespace rw
