// AudioSource: a sound emitter on a scene object: one looping or one-off clip played
// with play(), and any number of overlapping one-shots. Muting silences both, but the
// calls still happen (and are recorded). Without an audio system every call is a no-op.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rw {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.f;  // [0, 1]
  float pitch = 1.f;   // speed factor; 2 plays an octave up in half the time
  bool mute = false;
  bool loop = false;
  bool playOnStart = false;  // starts `clip` when the object first becomes active
  float spatialBlend = 0.f;  // 0: heard everywhere alike; 1: fully positional

  // Starts `clip` from its beginning (restarting it when already playing).
  void play();
  // Stops the clip of play() and every one-shot of this source.
  void stop();
  // Holds the clip of play() where it is; play() starts it over, unpause() resumes.
  void pause();
  void unpause();
  // The clip of play() is sounding (not paused, not finished). One-shots do not count.
  bool isPlaying() const;
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
  // A one-shot at a world point, with no source object.
  static void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 point,
                              float volume = 1.f);

  // Volume after muting, as the device hears it.
  float effectiveVolume() const { return mute ? 0.f : clampf(volume, 0.f, 1.f); }

  void detaching() override;
  void activeStateChanged() override;

 private:
  friend class AudioSystem;
  uint64_t voice_ = 0;  // backend voice of play(); 0 when none
  bool playing_ = false;
  bool paused_ = false;
  bool startedOnce_ = false;
};

}  // namespace rw
