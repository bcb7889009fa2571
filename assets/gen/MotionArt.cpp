/*
 * Defines each clip as a short list of keys holding time, offset, turn and uniform scale. The clip
 * functions share one helper that sets the common flags, and a table maps public names to them for
 * both making and listing. Keys are written in rising time order, and the looping clips end on the
 * pose they started with.
 */
#include "assets/gen/MotionArt.h"

#include "assets/gen/ArtTable.h"

namespace rw {

namespace {

AnimationKey key(float t, Vec3 pos, Vec3 euler, float scale) {
  return {t, pos, euler, {scale, scale, scale}};
}

std::shared_ptr<AnimationClip> clip(const std::string& name, bool loop,
                                    std::vector<AnimationKey> keys) {
  auto c = std::make_shared<AnimationClip>(name);
  c->loop = loop;
  // With this set, a zero offset, zero turn and scale of 1 mean the object's own starting pose.
  c->relative = true;
  c->keys = std::move(keys);
  return c;
}

// Starts 3 m under the water and small, overshoots a little, settles where it was placed.
std::shared_ptr<AnimationClip> ringRise(const std::string& name) {
  return clip(name, false,
              {key(0.f, {0, -3.f, 0}, {0, 0, 0}, 0.2f), key(0.3f, {0, -0.6f, 0}, {0, 0, 0}, 0.8f),
               key(0.45f, {0, 0.25f, 0}, {0, 0, 0}, 1.1f), key(0.6f, {0, 0, 0}, {0, 0, 0}, 1.f)});
}

// A quick coin spin about the vertical that swells, then shrinks to nothing as it lifts.
std::shared_ptr<AnimationClip> ringPass(const std::string& name) {
  // The spin slows as it goes, from 150 degrees in the first 0.12 s to 180 in the last 0.2 s. The
  // clip does not return to rest: it ends 1.2 up at scale 0.02.
  return clip(
      name, false,
      {key(0.f, {0, 0, 0}, {0, 0, 0}, 1.f), key(0.12f, {0, 0.2f, 0}, {0, 150, 0}, 1.25f),
       key(0.3f, {0, 0.6f, 0}, {0, 360, 0}, 0.9f), key(0.5f, {0, 1.2f, 0}, {0, 540, 0}, 0.02f)});
}

std::shared_ptr<AnimationClip> buoyBob(const std::string& name) {
  // The rise and the dip tilt opposite ways, with a level pose between them.
  return clip(name, true,
              {key(0.f, {0, 0, 0}, {0, 0, 0}, 1.f), key(0.75f, {0, 0.12f, 0}, {4, 0, -3}, 1.f),
               key(1.5f, {0, 0, 0}, {0, 0, 0}, 1.f), key(2.25f, {0, -0.1f, 0}, {-3, 0, 4}, 1.f),
               key(3.f, {0, 0, 0}, {0, 0, 0}, 1.f)});
}

std::shared_ptr<AnimationClip> garageTurn(const std::string& name) {
  // A steady 30 degrees per second; 360 matches 0, so the loop restarts without a visible jump.
  return clip(name, true,
              {key(0.f, {0, 0, 0}, {0, 0, 0}, 1.f), key(6.f, {0, 0, 0}, {0, 180, 0}, 1.f),
               key(12.f, {0, 0, 0}, {0, 360, 0}, 1.f)});
}

const ArtTable<AnimationClip>& table() {
  static const ArtTable<AnimationClip> t({{"RingRise", ringRise},
                                          {"CircleAnimation", ringPass},
                                          {"BuoyBob", buoyBob},
                                          {"GarageTurn", garageTurn}});
  return t;
}

}  // namespace

std::shared_ptr<AnimationClip> MotionArt::make(const std::string& name) {
  return table().make(name);
}
std::vector<std::string> MotionArt::names() { return table().names(); }

}  // namespace rw
