#include "aircombat/FlightOnHit.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/weapons/DamagePackage.h"
#include "platform/weapons/RandomPick.h"

namespace rw {

bool FlightOnHit::qualifies(const std::string& tag) const {
  return tag != AirportTag && std::find(Tag.begin(), Tag.end(), tag) != Tag.end();
}

void FlightOnHit::onCollisionBegin(const Collision& c) {
  if (!c.object || !qualifies(c.object->tag())) return;
  if (!SoundOnHit.empty()) {
    // Indexing is valid because the list was found non-empty; a chosen slot may still be null,
    // which skips the sound but not the damage.
    auto& clip = SoundOnHit[pickIndex(SoundOnHit.size())];
    // Free-standing, so the crash is still heard when the aircraft is removed.
    if (clip) AudioSource::playClipAtPoint(clip, transform().position(), 1.f);
  }
  DamagePackage{Damage, c.object}.sendTo(object());
}

}  // namespace rw
