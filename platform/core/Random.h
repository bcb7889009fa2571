// The engine's random numbers: one seeded generator, so runs are reproducible, and the same
// draws from a seed on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace rw {

class Random {
 public:
  static void setSeed(uint32_t seed);
  // The seed last set (1 until one is).
  static uint32_t seed();
  // Uniform integer in [a, b); a when b <= a.
  static int32_t range(int32_t a, int32_t b);
  // Uniform float in [a, b] (either order).
  static float range(float a, float b);
  static float value() { return range(0.f, 1.f); }

 private:
  static std::mt19937& generator();
};

}  // namespace rw
