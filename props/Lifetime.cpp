/*
 * Hands the engine one delayed destruction at start, with a negative delay first raised to zero.
 */
#include "props/Lifetime.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

void Lifetime::onStart() {
  if (Seconds < 0.f) {
    logWarning("Lifetime on " + object().path() + ": Seconds is negative, removing at once");
    Seconds = 0.f;
  }
  engine().destroy(&object(), Seconds);
}

}  // namespace rw
