#include "platform/weapons/DamageBase.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace rw {

bool DamageBase::isTarget(const SceneObject& o) const {
  return TargetTag && std::find(TargetTag->begin(), TargetTag->end(), o.tag()) != TargetTag->end();
}

void DamageBase::spawnEffect(Vec3 point) {
  if (!Effect) return;
  if (SceneObject* fx = engine().instantiate(*Effect, point, Effect->rotation()))
    engine().destroy(fx, LifeTimeEffect);
}

}  // namespace rw
