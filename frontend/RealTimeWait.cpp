#include "frontend/RealTimeWait.h"

#include "platform/core/Engine.h"

namespace rw {

Routine RealTimeWait::WaitForRealSeconds(float time) {
  // The start is kept in double precision: a float would lose whole frames after a few
  // hours of play and the wait would end early or late.
  // A hair of slack so a sum of frame durations that lands on the end counts as "equal".
  constexpr double kSlack = 1e-9;
  const double start = Engine::current().time().realtime;
  while (Engine::current().time().realtime + kSlack < start + static_cast<double>(time))
    co_await NextFrame{};
}

}  // namespace rw
