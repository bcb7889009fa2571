// StableMath: the float functions the simulation needs beyond the four operations and the
// square root (sine, cosine, their inverses, arc tangent, exponential, logarithm, power),
// computed by the game itself from additions, multiplications, divisions and square roots
// alone. Every IEEE 754 platform rounds those the same way, so these give the same bits on
// the desktop and in the web build. The C libraries' own versions differ in the last bit
// from one library to the next (glibc on the desktop, musl in the web build), and one bit
// is enough for two copies of a run to part ways.
//
// Each result is the exact value rounded once from double precision: within one unit in the
// last place, nearly always the nearest float. NaNs, infinities and signed zeros follow the
// C standard's rules for the functions of the same names. Angles are radians here; past
// 4e8 radians the sine and cosine are no longer accurate (still the same on every platform).
//
// The simulation (docs/deterministic-simulation.md) uses these, never the C library's.
#pragma once

namespace rw::stable {

float sin(float x);
float cos(float x);
void sincos(float x, float& s, float& c);
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
float exp(float x);
float log(float x);
float pow(float x, float y);

}  // namespace rw::stable
