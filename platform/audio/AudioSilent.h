// AudioSilent: the backend of tests and scripted runs. It plays nothing but keeps
// time for every voice from its clip length, pitch and loop flag, so a source's
// isPlaying reads the same as on a real device frame by frame.
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rw {

class AudioSilent : public AudioBackend {
 public:
  uint64_t startVoice(const AudioClip& clip, float volume, float pitch, bool loop, bool positional,
                      Vec3 position) override;
  void updateVoice(uint64_t voice, float volume, float pitch, bool positional,
                   Vec3 position) override;
  void pauseVoice(uint64_t voice, bool paused) override;
  void stopVoice(uint64_t voice) override;
  bool voicePlaying(uint64_t voice) const override;
  void setListener(Vec3 position, Quat rotation) override;
  void update(float realDt) override;

  size_t voiceCount() const { return voices_.size(); }
  Vec3 listenerPosition() const { return listener_; }

 private:
  struct Voice {
    uint64_t id;
    float remaining;  // seconds of sound left at the current pitch's speed
    float pitch;
    bool loop;
    bool paused;
  };
  Voice* find(uint64_t id);
  const Voice* find(uint64_t id) const;
  std::vector<Voice> voices_;
  uint64_t next_ = 1;
  Vec3 listener_{};
};

}  // namespace rw
