// PlayerManager: marks the player's aircraft. The chase camera finds its target through
// it, it hands the aircraft's cockpit cameras to the flight view, and only kills by an
// aircraft that carries it score.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class PlayerController;
class Indicator;

class PlayerManager : public Behaviour {
 public:
  Ref<PlayerController> PlayerControl;
  Ref<Indicator> Indicate;

  void onCreate() override;
  void onStart() override;
};

}  // namespace rw
