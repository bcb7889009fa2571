// WaterSwell: the height of the water surface at a point and a moment, the same three
// travelling waves the window build's water shader lifts its vertices by, so what floats
// on the water (the craft's look, buoys, spray) can ride the swell the player sees. The
// physics and the race never read it: the water they know is flat at y = 0.
//
// Keep the waves here and in the water shader (platform/backend/GlShaders.cpp) alike.
#pragma once

#include "platform/core/Math.h"

namespace rw {

struct WaterSwell {
  struct Wave {
    Vec2 direction;   // along the water (x, z); not unit length
    float frequency;  // radians per world unit along the direction
    float speed;      // radians per second
    float amplitude;  // world units
  };
  static constexpr Wave kWaves[3] = {{{0.8f, 0.6f}, 0.35f, 1.4f, 0.18f},
                                     {{-0.5f, 0.9f}, 0.6f, 2.1f, 0.09f},
                                     {{0.2f, -1.0f}, 1.3f, 3.0f, 0.04f}};

  // Height above y = 0 at world (x, z) at game time `time` (the shader's clock).
  static float height(float x, float z, double time);
};

}  // namespace rw
