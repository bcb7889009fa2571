/*
 * Makes repeatable random numbers and smooth noise from integer mixing and a seed. The stream half
 * advances one 32-bit state per draw, so its results depend on the order of calls; the noise half
 * is static and depends only on its arguments. Lattice points get hashed values, noise3 and
 * tiledNoise2 blend between them, and the fractal functions sum octaves and divide by the total
 * weight.
 */
#include "assets/gen/ArtRandom.h"

#include <cmath>

namespace rw {

namespace {

uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float lattice(int x, int y, int z, uint32_t seed) {
  uint32_t h = hash(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                    static_cast<uint32_t>(z) * 83492791u ^ seed);
  return float(h & 0xffffffu) / float(0xffffff);
}

float smooth(float t) { return t * t * (3.f - 2.f * t); }

}  // namespace

uint32_t ArtRandom::next() {
  // Zero would map to itself for ever, which is why the constructor swaps a zero seed for a fixed
  // constant.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Keeps the top 24 bits because a float holds them exactly, so the largest result is 1 - 2^-24 and
// cannot round up to 1.
float ArtRandom::unit() { return float(next() >> 8) / float(1u << 24); }

float ArtRandom::noise3(float x, float y, float z, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = int(fx), iy = int(fy), iz = int(fz);
  const float tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
  float c[2];
  for (int k = 0; k < 2; ++k) {
    const float a = lattice(ix, iy, iz + k, seed), b = lattice(ix + 1, iy, iz + k, seed);
    const float d = lattice(ix, iy + 1, iz + k, seed), e = lattice(ix + 1, iy + 1, iz + k, seed);
    const float lo = a + (b - a) * tx, hi = d + (e - d) * tx;
    c[k] = lo + (hi - lo) * ty;
  }
  return c[0] + (c[1] - c[0]) * tz;
}

float ArtRandom::noise2(float x, float y, uint32_t seed) { return noise3(x, y, 0.f, seed); }

float ArtRandom::tiledNoise2(float x, float y, int period, uint32_t seed) {
  const int p = period < 1 ? 1 : period;
  // The second modulo brings negative cells into range: with p = 4, cell -1 gives -1, then 3, then
  // 3.
  auto wrap = [p](int i) { return ((i % p) + p) % p; };
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float a = lattice(wrap(ix), wrap(iy), 0, seed),
              b = lattice(wrap(ix + 1), wrap(iy), 0, seed);
  const float d = lattice(wrap(ix), wrap(iy + 1), 0, seed);
  const float e = lattice(wrap(ix + 1), wrap(iy + 1), 0, seed);
  const float lo = a + (b - a) * tx, hi = d + (e - d) * tx;
  return lo + (hi - lo) * ty;
}

float ArtRandom::tiledFractal2(float x, float y, int period, uint32_t seed, int octaves) {
  float sum = 0, amp = 1, norm = 0, f = 1;
  for (int i = 0; i < octaves; ++i) {
    // The wrap grows with the frequency: for period 4, the third octave scales x by 4 and wraps at
    // 16 cells, still 4 units of x.
    sum += amp * tiledNoise2(x * f, y * f, period * int(f), seed + uint32_t(i) * 1013u);
    norm += amp;
    amp *= 0.5f;
    f *= 2.f;
  }
  return norm > 0 ? sum / norm : 0.f;
}

float ArtRandom::fractal3(float x, float y, float z, uint32_t seed, int octaves) {
  float sum = 0, amp = 1, norm = 0, f = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * noise3(x * f, y * f, z * f, seed + uint32_t(i) * 1013u);
    norm += amp;
    amp *= 0.5f;
    f *= 2.f;
  }
  return norm > 0 ? sum / norm : 0.f;
}

float ArtRandom::fractal2(float x, float y, uint32_t seed, int octaves) {
  return fractal3(x, y, 0.f, seed, octaves);
}

uint32_t ArtRandom::seedOf(const char* text) {
  uint32_t h = 2166136261u;
  for (const char* p = text; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
  return hash(h);
}

}  // namespace rw
