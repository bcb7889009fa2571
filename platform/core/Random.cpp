#include "platform/core/Random.h"

namespace rw {

std::mt19937& Random::generator() {
  static std::mt19937 gen(1u);
  return gen;
}

namespace {
uint32_t g_seed = 1;
}  // namespace

void Random::setSeed(uint32_t seed) {
  g_seed = seed;
  generator().seed(seed);
}

uint32_t Random::seed() { return g_seed; }

int32_t Random::range(int32_t a, int32_t b) {
  if (b <= a) return a;
  // Made into a range here rather than by a standard distribution, whose way of doing it
  // differs from one standard library to the next (the desktop's and the web build's): the
  // generator's sequence is the same everywhere, so the draws are too. Draws from the top
  // slice that would favour the low values are thrown back.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  const uint64_t limit = (uint64_t{1} << 32) / span * span;
  uint64_t draw = 0;
  do {
    draw = generator()() - std::mt19937::min();
  } while (draw >= limit);
  return static_cast<int32_t>(a + static_cast<int64_t>(draw % span));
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
