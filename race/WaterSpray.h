// WaterSpray: the race's thrown water, as a pool of droplet renderers under this object:
// the bow spray and the rooster tail of the craft, the splash of a hard knock, a buoy
// hit. Drops fly under gravity and air drag, swell and then shrink away over their life,
// and go when they fall back into the water. The pool is made once at start and reused
// (the oldest drop gives way when every one is flying), and every drop shares one mesh
// and one material, so the renderer draws the lot in a single instanced batch.
//
// Looks only: nothing of the race reads a drop. Its random numbers are its own, so the
// engine's seeded sequence is the same with or without spray.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rw {

class WaterSpray : public Behaviour {
 public:
  std::shared_ptr<Mesh> drop;  // about 1 m across at scale 1
  std::shared_ptr<Material> material;
  int32_t capacity = 160;
  float gravity = 9.8f;  // metres per second squared
  float drag = 0.4f;     // share of the velocity lost per second

  struct Throw {
    Vec3 at;
    Vec3 velocity;     // metres per second
    float spread = 1;  // each drop's velocity varies by up to this much, any direction
    int32_t count = 1;
    float size = 0.4f;  // metres across at the drop's fullest
    float life = 0.8f;  // seconds
  };
  // Throws drops; before the pool is made (or without a mesh) it does nothing.
  void burst(const Throw& t);
  // Drops in flight now.
  int32_t flying() const;

  void onStart() override;
  void onLateFrame() override;

  // A drop's scale at `age` of its `life`: grows quickly, then shrinks to nothing.
  static float sizeAt(float size, float age, float life);

 private:
  struct Drop {
    Ref<SceneObject> object;
    Vec3 at, velocity;  // in this object's frame
    float size = 0, age = 0, life = 0;
    bool flying = false;
  };
  float random();  // in [-1, 1]
  void land(Drop& d);

  std::vector<Drop> drops_;
  Quat toLocal_ = Quat::identity();  // world directions into this object's frame
  size_t next_ = 0;
  uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace rw
