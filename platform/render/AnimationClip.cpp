/*
 * Finds the two keys around a time and blends them, holding the end keys outside their range and
 * returning a default key when there are none.
 */
#include "platform/render/AnimationClip.h"

namespace rw {

AnimationKey AnimationClip::sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    if (t > b.time) continue;
    const float span = b.time - a.time;
    // Keys at 1 and 3 sampled at 1.5 give 0.25.
    const float u = span > 0 ? (t - a.time) / span : 1.f;
    AnimationKey k;
    k.time = t;
    k.localPosition = Vec3::lerp(a.localPosition, b.localPosition, u);
    k.localEuler = Vec3::lerp(a.localEuler, b.localEuler, u);
    k.localScale = Vec3::lerp(a.localScale, b.localScale, u);
    return k;
  }
  return keys.back();
}

}  // namespace rw
