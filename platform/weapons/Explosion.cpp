/*
 * Carries out the whole blast in onStart, from the sound to the damage, with no work per frame.
 */
#include "platform/weapons/Explosion.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/weapons/DamagePackage.h"
#include "platform/weapons/RandomPick.h"

namespace rw {

void Explosion::onStart() {
  Vec3 centre = transform().position();
  if (!Sounds.empty()) {
    auto& clip = Sounds[pickIndex(Sounds.size())];
    if (clip) AudioSource::playClipAtPoint(clip, centre);
  }
  engine().destroy(&object(), LifeTimeEffect);
  // Removal is already scheduled at this point, so a blast that deals no damage still goes away.
  if (Damage == 0 || !TargetTag) return;
  // Gather first: a kill removes objects and can change the tag index under us.
  std::vector<Ref<SceneObject>> victims;
  // Range is measured to each object's position, not its colliders, and a distance of exactly
  // Radius counts as a hit.
  for (const auto& tag : *TargetTag)
    for (SceneObject* o : engine().findAllWithTag(tag))
      if (Vec3::distance(o->transform().position(), centre) <= Radius) victims.emplace_back(o);
  // One victim's death may destroy another, so each Ref is tested just before its damage is sent.
  for (auto& v : victims)
    if (v) DamagePackage{Damage, Owner}.sendTo(*v);
}

}  // namespace rw
