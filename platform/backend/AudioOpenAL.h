// AudioOpenAL: the sound backend of the playable build, on OpenAL Soft. Each clip is
// uploaded once as a 16-bit mono buffer; each voice is an OpenAL source. On a machine
// without a sound device OpenAL Soft still opens with its null driver
// (ALSOFT_DRIVERS=null); when no device opens at all, open() fails and the game falls
// back to the silent backend.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace rw {

class AudioOpenAL : public AudioBackend {
 public:
  static std::unique_ptr<AudioOpenAL> open(std::string& error);
  ~AudioOpenAL() override;

  uint64_t startVoice(const AudioClip& clip, float volume, float pitch, bool loop, bool positional,
                      Vec3 position) override;
  void updateVoice(uint64_t voice, float volume, float pitch, bool positional,
                   Vec3 position) override;
  void pauseVoice(uint64_t voice, bool paused) override;
  void stopVoice(uint64_t voice) override;
  bool voicePlaying(uint64_t voice) const override;
  void setListener(Vec3 position, Quat rotation) override;
  // Frees the sources of voices that have finished.
  void update(float realDt) override;

 private:
  AudioOpenAL() = default;
  unsigned bufferFor(const AudioClip& clip);
  struct Buffer {
    std::weak_ptr<char> clipAlive;
    unsigned id = 0;
  };
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::map<const AudioClip*, Buffer> buffers_;
  std::map<uint64_t, unsigned> voices_;
  uint64_t next_ = 1;
};

}  // namespace rw
