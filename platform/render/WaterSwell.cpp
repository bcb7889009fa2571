/*
 * Sums one sine per wave in kWaves; time enters the phase as a double, so long runs keep
 * precision.
 */
#include "platform/render/WaterSwell.h"

#include <cmath>

namespace rw {

float WaterSwell::height(float x, float z, double time) {
  float h = 0;
  for (const Wave& w : kWaves) {
    const double phase = (x * w.direction.x + z * w.direction.y) * w.frequency + time * w.speed;
    h += static_cast<float>(std::sin(phase)) * w.amplitude;
  }
  return h;
}

}  // namespace rw
