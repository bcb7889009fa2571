// AudioBackend: what a sound device does for the audio system, kept narrow so a real
// device (OpenAL) and the silent recorder fit the same shape. Voices are the backend's
// own ids; 0 is never a voice.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace rw {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Volume in [0, 1] after muting; pitch scales speed and so the voice's duration.
  virtual uint64_t startVoice(const AudioClip& clip, float volume, float pitch, bool loop,
                              bool positional, Vec3 position) = 0;
  virtual void updateVoice(uint64_t voice, float volume, float pitch, bool positional,
                           Vec3 position) = 0;
  virtual void pauseVoice(uint64_t voice, bool paused) = 0;
  virtual void stopVoice(uint64_t voice) = 0;
  // True from start until the clip ends (never for a looping voice) or it is stopped.
  // A paused voice still counts as playing here; the source tells paused apart.
  virtual bool voicePlaying(uint64_t voice) const = 0;
  virtual void setListener(Vec3 position, Quat rotation) = 0;
  // Once per frame with the frame's real duration (sound does not follow the time scale).
  virtual void update(float realDt) = 0;
};

}  // namespace rw
