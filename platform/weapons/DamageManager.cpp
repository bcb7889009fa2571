/*
 * Takes hit points off on ApplyDamage and ends the object's life when they run out. The amount
 * arrives as the message argument, while the owner is looked up from the package in flight, so the
 * killer handed to die may be null.
 */
#include "platform/weapons/DamageManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/weapons/DamagePackage.h"
#include "platform/weapons/RandomPick.h"

namespace rw {

void DamageManager::ApplyDamage(int32_t damage) {
  if (HP < 0 || dead_) return;
  DamagePackage package = DamagePackage::inFlight(damage);
  if (!HitSound.empty()) {
    auto& clip = HitSound[pickIndex(HitSound.size())];
    if (clip) AudioSource::playClipAtPoint(clip, transform().position());
  }
  HP -= package.Damage;
  if (HP <= 0) die(package.Owner.get());
}

void DamageManager::die(SceneObject* killer) {
  dead_ = true;
  // An OnDead handler may destroy this object, so the Ref and the position are taken before the
  // message goes out.
  Ref<SceneObject> self(&object());
  Vec3 where = transform().position();
  engine().sendMessage(object(), "OnDead", OpArg(killer));
  if (Effect) {
    if (SceneObject* fx = engine().instantiate(*Effect, where, Effect->rotation()))
      engine().destroy(fx, EffectLifeTime);
  }
  if (self) engine().destroy(self.get(), RemoveDelay);
}

}  // namespace rw
