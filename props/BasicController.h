// BasicController: moves its object with six keys for test scenes, one world unit per
// frame for each key held (not scaled by frame time, and without physics): W +z,
// S -z, A +x, D -x, Q +y, E -y. Keys held together add up.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class BasicController : public Behaviour {
 public:
  void onFrame() override;
};

}  // namespace rw
