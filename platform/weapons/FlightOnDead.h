// FlightOnDead: the death behaviour of an aircraft. The hit-point keeper sends "OnDead"
// with the killer to every component of the dying aircraft; subclasses decide what a
// death means (a score for the player, the game-over screen). The base does nothing.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace rw {

class FlightOnDead : public Behaviour {
 public:
  // `killer` may be null or already on its way out.
  virtual void OnDead(SceneObject* killer);
};

}  // namespace rw
