// WakeSource: marks an object that leaves a foam wake on the water behind it (the race's
// craft). It keeps the points its object passed, each with its age in game seconds; the
// render system ages them every frame and the window renderer lays a ribbon of foam over
// the water along them, widest and faintest at the oldest point.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class WakeSource : public Component {
 public:
  float spacing = 0.9f;      // metres the object moves before the wake takes a new point
  float lifetime = 2.5f;     // seconds a point's foam lasts, fading as it ages
  int32_t maxPoints = 24;    // beyond this the oldest point goes first
  float startRadius = 0.8f;  // metres: how far a new point's foam reaches
  float spread = 1.6f;       // metres the foam's reach grows per second of age

  struct Point {
    Vec2 xz;  // world position on the water
    float age = 0;
  };
  // Oldest first.
  const std::vector<Point>& points() const { return points_; }
  float radiusAt(float age) const { return startRadius + spread * age; }
  // 1 at a new point, 0 at the end of its lifetime.
  float strengthAt(float age) const;

  // Ages the points by `dt` game seconds, drops those past their lifetime and takes the
  // object's position when it has moved `spacing` from where the last point was taken.
  void advance(float dt);

 private:
  std::vector<Point> points_;
  std::optional<Vec3> lastTaken_;
};

}  // namespace rw
