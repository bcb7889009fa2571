// RandomPick: the index of one entry chosen at random from a list (sounds on a weapon, a
// hit or a blast). A list of one needs no draw, so giving an object a single sound does
// not shift the random sequence that the pilots and spawners of the same scene follow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Random.h"

namespace rw {

inline size_t pickIndex(size_t count) {
  if (count <= 1) return 0;
  return static_cast<size_t>(Random::range(0, static_cast<int32_t>(count)));
}

}  // namespace rw
