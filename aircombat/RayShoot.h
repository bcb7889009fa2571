// RayShoot: an instant-hit ray shot. On start it casts one ray along its nose, damages
// what it hits, leaves an explosion where the ray ends (hit point or full range) and
// lays a tracer toward a far point whose near end then races away frame by frame.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/LineDrawer.h"
#include "platform/weapons/DamageBase.h"

namespace rw {

class RayShoot : public DamageBase {
 public:
  int32_t Range = 10000;
  Vec3 AimPoint{};
  std::shared_ptr<Template> Explosion;
  float LifeTime = 1.0f;
  Ref<LineDrawer> Trail;
  Vec3 startPosition{};  // the tracer's near end

  void onStart() override;
  void onFrame() override;

 private:
  // The tracer always reaches this far, whatever the range and whether the ray hit.
  static constexpr float kTracerLength = 10000.f;
  void ignoreOwner();
};

}  // namespace rw
