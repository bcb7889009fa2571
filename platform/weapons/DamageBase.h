// DamageBase: the common part of everything that deals damage in the air-combat module:
// who fired it, how hard it hits, which tags it is meant for, and an optional effect.
// Projectiles, explosions and the instant ray shot derive from it; a weapon fills
// `Owner` and `TargetTag` on the copy it creates before the copy starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace rw {

class DamageBase : public Behaviour {
 public:
  std::shared_ptr<Template> Effect;  // for dealers that leave an effect behind
  float LifeTimeEffect = 3.0f;       // seconds the effect lives
  Ref<SceneObject> Owner;            // the aircraft that fired
  int32_t Damage = 20;
  // Shared so that an explosion made by a shot keeps the very list of its shot.
  std::shared_ptr<std::vector<std::string>> TargetTag =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Enemy"});

  // True when the object's tag is one this dealer is meant for.
  bool isTarget(const SceneObject& o) const;
  // Places `Effect` (if any) at a point and removes it after `LifeTimeEffect`; a dealer in
  // the effect (an explosion) inherits this one's owner and target tags.
  void spawnEffect(Vec3 point);
  // Gives the dealers on a copy this dealer left behind its owner and target tags, so the
  // copy's hits are credited to the same shooter (call before the copy starts).
  void handDownTo(SceneObject& copy) const;
};

}  // namespace rw
