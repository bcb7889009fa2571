// EnemyDead: the death of an enemy aircraft. Only a kill by the player's aircraft (the
// one carrying a PlayerManager) scores: ScoreAdd points and one kill in the GameManager.
#pragma once

#include "platform/weapons/FlightOnDead.h"

namespace rw {

class EnemyDead : public FlightOnDead {
 public:
  int32_t ScoreAdd = 250;

  void OnDead(SceneObject* killer) override;
};

}  // namespace rw
