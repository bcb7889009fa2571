/*
 * Flies a fixed ring of droplet objects. onStart makes them inactive, burst launches them from
 * next_ onward, and onLateFrame moves them until land switches them off again. Positions and
 * velocities are in this object's frame, and burst turns velocities with the toLocal_ left by the
 * last late frame.
 */
#include "race/WaterSpray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace rw {

void WaterSpray::onStart() {
  if (!drop || !material) {
    logWarning("WaterSpray on " + object().path() + " needs a drop mesh and a material");
    return;
  }
  // A negative capacity gives an empty pool, which burst checks for before it takes a remainder by
  // the pool's size.
  const size_t n = static_cast<size_t>(std::clamp(capacity, 0, 1024));
  drops_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    SceneObject* o = engine().createObject("Drop" + std::to_string(i), &object());
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = drop;
    r->sharedMaterial = material;
    o->setActive(false);
    drops_[i].object = o;
  }
}

// A xorshift step: the state must never be 0, or it would stay there. The remainder runs from 0 to
// 20000, which maps onto -1 to 1.
float WaterSpray::random() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ % 20001u) / 10000.f - 1.f;
}

void WaterSpray::burst(const Throw& t) {
  // Only seen: headless, no drop is thrown.
  if (!RenderSystem::picturesSeen()) return;
  if (drops_.empty()) return;
  for (int32_t i = 0; i < t.count; ++i) {
    Drop& d = drops_[next_];
    next_ = (next_ + 1) % drops_.size();
    SceneObject* o = d.object.get();
    if (!o) continue;
    // Drops fly in the spray's own frame, so each frame moves them without a world lookup.
    d.velocity = toLocal_ * (t.velocity + Vec3{random(), random(), random()} * t.spread);
    // A little variety in size and life, so a burst is not a block of twins.
    d.size = t.size * (0.75f + 0.25f * random());
    // A life of 0.8 comes out between 0.56 and 0.8 seconds; the floor keeps it above zero.
    d.life = std::max(0.05f, t.life * (0.85f + 0.15f * random()));
    d.age = 0;
    d.flying = true;
    d.at = transform().inverseTransformPoint(t.at);
    o->transform().setLocalPosition(d.at);
    o->transform().setLocalScale(Vec3{1, 1, 1} * sizeAt(d.size, 0, d.life));
    o->setActive(true);
  }
}

int32_t WaterSpray::flying() const {
  return static_cast<int32_t>(
      std::count_if(drops_.begin(), drops_.end(), [](const Drop& d) { return d.flying; }));
}

float WaterSpray::sizeAt(float size, float age, float life) {
  if (life <= 0 || age >= life) return 0;
  const float t = age / life;
  // At size 0.4 a drop starts at 0.16, is 0.384 a fifth of the way through, 0.3 halfway, and 0 at
  // the end.
  return size * std::min(1.f, 0.4f + 3.f * t) * (1 - t * t);
}

void WaterSpray::land(Drop& d) {
  d.flying = false;
  if (SceneObject* o = d.object.get()) o->setActive(false);
}

void WaterSpray::onLateFrame() {
  // Only seen: nothing reads where the drops are.
  if (!RenderSystem::picturesSeen()) return;
  toLocal_ = transform().rotation().inverse();
  const float dt = engine().deltaTime();
  if (dt <= 0) return;
  // The floor stops a drop in a very long frame instead of throwing it backwards.
  const float keep = std::max(0.f, 1 - drag * dt);
  const Vec3 fall = toLocal_ * Vec3{0, -gravity * dt, 0};
  for (Drop& d : drops_) {
    if (!d.flying) continue;
    SceneObject* o = d.object.get();
    d.age += dt;
    if (!o || d.age >= d.life) {
      land(d);
      continue;
    }
    d.velocity = d.velocity * keep + fall;
    d.at += d.velocity * dt;
    // Back in the water: the drop is gone.
    if (transform().transformPoint(d.at).y < 0 && (transform().rotation() * d.velocity).y < 0) {
      // Height and direction are tested in world space. A drop that is still rising is spared, so
      // one thrown from below the surface can come out.
      land(d);
      continue;
    }
    o->transform().setLocalPosition(d.at);
    o->transform().setLocalScale(Vec3{1, 1, 1} * sizeAt(d.size, d.age, d.life));
  }
}

}  // namespace rw
