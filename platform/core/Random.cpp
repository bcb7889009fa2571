/*
 * Serves integer and float draws from one shared generator, so a draw of either kind shifts the
 * numbers that follow.
 */
#include "platform/core/Random.h"

namespace rw {

std::mt19937& Random::generator() {
  static std::mt19937 gen(1u);
  return gen;
}

void Random::setSeed(uint32_t seed) { generator().seed(seed); }

int32_t Random::range(int32_t a, int32_t b) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (b <= a) return a;
  // The distribution includes both ends, hence b - 1: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int64_t> dist(a, static_cast<int64_t>(b) - 1);
  return static_cast<int32_t>(dist(generator()));
}

float Random::range(float a, float b) {
  if (a == b) return a;
  float lo = a < b ? a : b, hi = a < b ? b : a;
  // Draw in [0, 1] inclusive so both ends can come up.
  float t = static_cast<float>(generator()() - std::mt19937::min()) /
            static_cast<float>(std::mt19937::max() - std::mt19937::min());
  return lo + (hi - lo) * t;
}

}  // namespace rw
