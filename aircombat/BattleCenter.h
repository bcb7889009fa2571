// BattleCenter: the point the AI pilots return to when they stray, and optionally the
// floor below which they never set their flight target.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class BattleCenter : public Behaviour {
 public:
  bool FixedFloor = true;
};

}  // namespace rw
