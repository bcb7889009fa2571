/*
 * Keeps a trail of aging points behind a moving object, dropping old ones before taking a new one.
 */
#include "platform/render/WakeSource.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace rw {

float WakeSource::strengthAt(float age) const {
  return lifetime > 0 ? 1.f - std::clamp(age / lifetime, 0.f, 1.f) : 0.f;
}

void WakeSource::advance(float dt) {
  for (Point& p : points_) p.age += dt;
  std::erase_if(points_, [&](const Point& p) { return p.age > lifetime; });
  const Vec3 here = transform().position();
  // lastTaken_ outlives the points, so an object at rest adds none after its trail has faded.
  if (lastTaken_ && Vec3::distance(here, *lastTaken_) < spacing) return;
  lastTaken_ = here;
  points_.push_back({{here.x, here.z}, 0.f});
  const auto keep = static_cast<size_t>(std::max(maxPoints, 1));
  // Points are oldest first, so the front is cut.
  if (points_.size() > keep) points_.erase(points_.begin(), points_.end() - keep);
}

}  // namespace rw
