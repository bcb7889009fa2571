// DamagePackage: what one hit carries, and how it travels. Damage between aircraft
// always goes as the message "ApplyDamage" to every component of the struck object,
// so a receiver is never required.
//
// Design note: message arguments are single values (int, float, text, vector, object,
// component), so the record cannot ride in the argument itself. The message carries the
// damage as its integer argument and the full package sits in an in-flight slot for the
// duration of the synchronous delivery; handlers read it with `DamagePackage::inFlight`.
// A bare "ApplyDamage" with an integer (a scripted run, a colleague's code) therefore
// works too and simply credits nobody.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

struct DamagePackage {
  int32_t Damage = 0;
  Ref<SceneObject> Owner;  // credited with the damage; may be unset

  // Delivers "ApplyDamage" with this package to every component of `target`.
  void sendTo(SceneObject& target) const;
  // The package being delivered right now when its damage matches `damage`; otherwise a
  // package of `damage` with no owner.
  static DamagePackage inFlight(int32_t damage);
};

}  // namespace rw
