// Lifetime: removes its object a set time after it starts (scheduled destruction in
// game time). Short-lived copies such as bullets and rockets carry it in their template.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class Lifetime : public Behaviour {
 public:
  float Seconds = 2.f;  // game time from start to removal

  void onStart() override;
};

}  // namespace rw
