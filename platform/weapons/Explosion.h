// Explosion: a blast that damages, once, every object within `Radius` whose tag is one of
// its target tags, credits its owner, plays its sound and removes itself after
// `LifeTimeEffect`. Shots leave one where they end; it inherits the shot's owner and tags.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/weapons/DamageBase.h"

namespace rw {

class Explosion : public DamageBase {
 public:
  float Radius = 20.f;
  std::vector<std::shared_ptr<AudioClip>> Sounds;  // one at random when it goes off

  void onStart() override;
};

}  // namespace rw
