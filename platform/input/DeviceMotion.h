// The accelerometer of a phone as the engine reads it. Browsers report the device's
// motion (`devicemotion`: acceleration including gravity, m/s², in the axes of the device
// held upright in its natural orientation, the reading pushing back against gravity: a phone
// lying face up reads z = +9.81). The engine's acceleration is in units of gravity, in the
// axes of the screen as the player sees it (x to the right, y up, z out of the screen), and
// points the way gravity pulls: the same phone reads (0, 0, -1), a landscape phone held up
// before the player and turned like a steering wheel to the right reads a positive x.
#pragma once

#include "platform/core/Math.h"

namespace rw {

inline constexpr float kStandardGravity = 9.80665f;

// `screenAngleDeg` is the screen's rotation from the device's natural orientation,
// counter-clockwise, as `screen.orientation.angle` gives it (0, 90, 180, 270; -90 is 270).
Vec3 accelerationFromDeviceMotion(Vec3 includingGravity, int screenAngleDeg);

}  // namespace rw
