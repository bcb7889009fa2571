// ArtRandom: the art's own seeded random numbers and smooth noise. Every generator
// starts from a fixed seed, so the same name always yields the same asset on every run
// and machine, independent of the game's random stream.
#pragma once

#include <cstdint>

namespace rw {

class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  uint32_t next();
  // Uniform in [0, 1).
  float unit();
  // Uniform in [lo, hi).
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

  // Smooth value noise in [0, 1] over the plane and in space, the same for the same seed.
  static float noise2(float x, float y, uint32_t seed);
  static float noise3(float x, float y, float z, uint32_t seed);
  // Several octaves of noise2, in [0, 1].
  static float fractal2(float x, float y, uint32_t seed, int octaves);
  static float fractal3(float x, float y, float z, uint32_t seed, int octaves);
  // Noise over the plane that repeats every `period` units in x and in y (period a whole
  // number of lattice cells, at least 1), so a tile of it joins its copies seamlessly.
  static float tiledNoise2(float x, float y, int period, uint32_t seed);
  // Octaves of tiledNoise2, each twice as fine and still repeating every `period`.
  static float tiledFractal2(float x, float y, int period, uint32_t seed, int octaves);
  // A seed for a name, so variants of one kind differ.
  static uint32_t seedOf(const char* text);

 private:
  uint32_t state_;
};

}  // namespace rw
