#include "platform/input/DeviceMotion.h"

namespace rw {

Vec3 accelerationFromDeviceMotion(Vec3 includingGravity, int screenAngleDeg) {
  const Vec3 g = includingGravity / -kStandardGravity;
  // Quarter turns only: the screen is upright in one of four ways, and exact signs keep a
  // level phone level.
  switch (((screenAngleDeg % 360) + 360) % 360) {
    case 90: return {-g.y, g.x, g.z};
    case 180: return {-g.x, -g.y, g.z};
    case 270: return {g.y, -g.x, g.z};
    default: return g;
  }
}

}  // namespace rw
