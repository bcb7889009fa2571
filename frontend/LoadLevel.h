// LoadLevel: the start scene's loading step. One second of game time after the scene
// starts it loads the front end. The start scene is entered at launch and again when the
// race goes back to the main menu; both paths leave the time scale at 1.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace rw {

class LoadLevel : public Behaviour {
 public:
  void onStart() override;
  Routine Wait();
};

}  // namespace rw
