// PlayerDead: the death behaviour of the player's aircraft. Losing it is the only way
// into the game-over screen: it asks the scene's score keeper ("GameManager", found by
// its registered name since the score keeper lives in the gameplay layer above) to end
// the game.
#pragma once

#include "platform/weapons/FlightOnDead.h"

namespace rw {

class PlayerDead : public FlightOnDead {
 public:
  void OnDead(SceneObject* killer) override;
};

}  // namespace rw
