/*
 * Plays one clip at a time by sampling its keys and writing the pose to the object's local
 * transform. play() picks the clip and applies its start; advance() then moves time on until the
 * clip ends or stop() is called. Relative clips are laid over the pose recorded in base_, others
 * replace it.
 */
#include "platform/render/Animation.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace rw {

bool Animation::play(const std::string& clipName) {
  for (const auto& c : clips) {
    if (!c || c->name() != clipName) continue;
    // Switching clips while one is playing keeps the earlier base too.
    Transform& tr = transform();
    // Restarting the running clip keeps its starting pose, so a replay does not drift.
    if (!playing_) base_ = {tr.localPosition(), tr.localRotation(), tr.localScale()};
    // Set before apply(), which reads playing_ to tell relative clips from absolute ones.
    playing_ = c;
    time_ = 0;
    apply(c->sample(0));
    return true;
  }
  logWarning("Animation on " + object().path() + " has no clip named \"" + clipName + "\"");
  return false;
}

void Animation::stop() { playing_.reset(); }

bool Animation::isPlaying(const std::string& clipName) const {
  return playing_ && playing_->name() == clipName;
}

const std::string& Animation::playingClip() const {
  static const std::string none;
  return playing_ ? playing_->name() : none;
}

void Animation::advance(float dt) {
  if (!playing_) return;
  const float length = playing_->length();
  time_ += dt;
  // Unseen, a pose only the picture shows is left until the pictures are seen, or the clip
  // ends on its last key.
  const bool posed = RenderSystem::picturesSeen() || !onlyLooks();
  // At time 2.5 a loop of length 2 is sampled at 0.5; a looping clip of zero length falls through
  // and ends.
  if (playing_->loop && length > 0) {
    if (posed) apply(playing_->sample(repeat(time_, length)));
    return;
  }
  // The last pose is applied before playing_ is cleared, because apply() treats a missing clip as
  // relative.
  if (posed || time_ >= length) apply(playing_->sample(time_));
  if (time_ >= length) playing_.reset();
}

bool Animation::onlyLooks() {
  const SceneObject& o = object();
  if (o.components().size() != looksCheckedAt_) {
    looksCheckedAt_ = o.components().size();
    bool drawn = false, more = false;
    for (const auto& c : o.components()) {
      if (dynamic_cast<const MeshRenderer*>(c.get()))
        drawn = true;
      else if (c.get() != this && c.get() != &o.transform())
        more = true;
    }
    onlyLooks_ = drawn && !more;
  }
  // Children are looked at on each call, since the cached answer covers components only.
  return onlyLooks_ && o.childCount() == 0;
}

void Animation::apply(const AnimationKey& k) {
  Transform& tr = transform();
  if (playing_ && !playing_->relative) {
    tr.setLocalPosition(k.localPosition);
    tr.setLocalRotation(Quat::euler(k.localEuler));
    tr.setLocalScale(k.localScale);
    return;
  }
  tr.setLocalPosition(base_.position + k.localPosition);
  tr.setLocalRotation(base_.rotation * Quat::euler(k.localEuler));
  tr.setLocalScale(Vec3::scale(base_.scale, k.localScale));
}

}  // namespace rw
