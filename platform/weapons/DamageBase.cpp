/*
 * Matches target tags and places the effect a dealer leaves behind, passing owner and tags to the
 * dealers on it before scheduling its removal.
 */
#include "platform/weapons/DamageBase.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace rw {

bool DamageBase::isTarget(const SceneObject& o) const {
  return TargetTag && std::find(TargetTag->begin(), TargetTag->end(), o.tag()) != TargetTag->end();
}

void DamageBase::spawnEffect(Vec3 point) {
  if (!Effect) return;
  SceneObject* fx = engine().instantiate(*Effect, point, Effect->rotation());
  if (!fx) return;
  handDownTo(*fx);
  engine().destroy(fx, LifeTimeEffect);
}

void DamageBase::handDownTo(SceneObject& copy) const {
  for (DamageBase* dealer : copy.getComponents<DamageBase>()) {
    dealer->Owner = Owner;
    // This copies the shared pointer, not the list, so a later edit of the list is seen by both
    // dealers.
    dealer->TargetTag = TargetTag;
  }
}

}  // namespace rw
