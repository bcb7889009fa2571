// LevelSky: a level's sky. The race scene has one camera for every level; each level's
// environment carries this component and, when it is built, gives the main camera its
// sky colour (which also colours the haze towards the horizon).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace rw {

class LevelSky : public Behaviour {
 public:
  Color background{0.55f, 0.8f, 0.95f, 1.f};

  void onStart() override;
};

}  // namespace rw
