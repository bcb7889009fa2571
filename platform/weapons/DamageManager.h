// DamageManager: the hit points of a damageable object. "ApplyDamage" removes hit
// points (with a hit sound); running out sends "OnDead" with the package's owner as
// the killer to the object's own components, then removes the object and leaves its
// death effect behind.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace rw {

class DamageManager : public Behaviour {
 public:
  int32_t HP = 100;
  std::vector<std::shared_ptr<AudioClip>> HitSound;  // one at random per hit
  std::shared_ptr<Template> Effect;                  // death effect, left where it died
  float EffectLifeTime = 3.f;                        // seconds before the effect is removed
  float RemoveDelay = 0.f;                           // seconds the wreck lingers

  // The message handler; the owner of the hit comes with the package in flight.
  void ApplyDamage(int32_t damage);
  bool dead() const { return dead_; }

 private:
  void die(SceneObject* killer);
  // Set at the first death: a second hit in the same frame (HP exactly 0, the object not
  // yet removed) must not kill, and credit, the aircraft twice.
  bool dead_ = false;
};

}  // namespace rw
