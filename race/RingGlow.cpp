/*
 * Reads CheckRings from the HurdleCont on the same object each late frame and switches both
 * markers to match.
 */
#include "race/RingGlow.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "race/HurdleCont.h"

namespace rw {

float RingGlow::pulseAt(double time) const {
  const float s = static_cast<float>(std::sin(time * pulseRate * 2 * kPi));
  // The sine's -1 to 1 becomes 0 to 1: by default the scale runs from 1 to 1.18.
  return 1 + pulseGrow * 0.5f * (1 + s);
}

void RingGlow::onLateFrame() {
  auto* ring = object().getComponent<HurdleCont>();
  marked_ = ring && ring->CheckRings;
  for (SceneObject* o : {glow.get(), beacon.get()})
    if (o && o->activeSelf() != marked_) o->setActive(marked_);
  if (SceneObject* halo = glow.get(); halo && marked_)
    halo->transform().setLocalScale(Vec3{1, 1, 1} * pulseAt(engine().time().time));
}

}  // namespace rw
