// AudioSource: a sound emitter on a scene object: one looping or one-off clip played
// with play(), and any number of overlapping one-shots. Muting silences both.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.f;
  float pitch = 1.f;
  bool mute = false;
  bool loop = false;
  bool playOnStart = false;  // starts `clip` when the object first becomes active
  float spatialBlend = 0.f;  // 0: heard everywhere alike; 1: fully positional

  void play();
  void stop();
  void pause();
  bool isPlaying() const;
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
  // A one-shot at a world point, with no source object.
  static void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 point, float volume = 1.f);

  void attached() override;
  void detaching() override;
  void activeStateChanged() override;

 private:
  friend class AudioSystem;
  uint64_t voice_ = 0;  // backend voice of play(); 0 when none
  bool playing_ = false;
  bool startedOnce_ = false;
};

// AudioListener: the ears of the scene, normally on the main camera.
class AudioListener : public Component {};

}  // namespace rw
