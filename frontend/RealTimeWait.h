// RealTimeWait: the real-time wait of the front end, a timed operation that ends once
// `time` seconds of the engine's unscaled clock have passed since its first step. It
// keeps running while the time scale is 0, which is what lets the cross-promotion
// carousel turn on the race's pause screen.
#pragma once

#include "platform/core/Routine.h"

namespace rw {

class RealTimeWait {
 public:
  RealTimeWait() = delete;
  // Awaited by another timed operation, or started on a component of its own.
  static Routine WaitForRealSeconds(float time);
};

}  // namespace rw
