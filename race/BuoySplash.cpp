#include "race/BuoySplash.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "race/WaterSpray.h"

namespace rw {

namespace {

// The craft's own hierarchy, as the rings know it: a root whose first child is tagged Player.
Transform* craftOf(const Collider& c) {
  Transform* root = c.transform().root();
  Transform* first = root->child(0);
  return first && first->object().compareTag("Player") ? first : nullptr;
}

}  // namespace

void BuoySplash::onStart() {
  rest_ = transform().localRotation();
  if (!spray) spray = engine().findComponent<WaterSpray>();
}

float BuoySplash::rockAt(float age) const {
  if (age < 0 || age >= settle || settle <= 0) return 0;
  // A damped rock: over at once, back past upright, and still.
  const float fade = 1 - age / settle;
  return knock * fade * fade * std::cos(age * 2 * kPi * 1.2f);
}

void BuoySplash::onTriggerBegin(Collider& other) {
  Transform* craft = craftOf(other);
  if (!craft) return;
  ++hits_;
  Vec3 away = transform().position() - craft->position();
  away.y = 0;
  if (away.length() < 1e-3f) away = craft->forward();
  away = away.normalized();
  // Rocks over away from the craft: about the axis across the push.
  axis_ = Vec3::cross(Vec3::up(), away).normalized();
  age_ = 0;
  if (WaterSpray* water = spray.get())
    water->burst({.at = transform().position() + Vec3{0, 0.4f, 0},
                  .velocity = away * 2.5f + Vec3{0, 3.5f, 0},
                  .spread = 1.8f,
                  .count = 24,
                  .size = 0.3f,
                  .life = 0.8f});
}

void BuoySplash::onLateFrame() {
  if (age_ < 0) return;
  age_ += engine().deltaTime();
  if (age_ >= settle) {
    age_ = -1;
    transform().setLocalRotation(rest_);
    return;
  }
  transform().setLocalRotation(Quat::angleAxis(rockAt(age_), axis_) * rest_);
}

}  // namespace rw
