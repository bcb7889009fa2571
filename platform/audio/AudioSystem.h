// AudioSystem: the engine subsystem between audio sources and a sound backend.
// Backends: AudioSilent (records calls, plays nothing; tests and scripted runs) and
// AudioOpenAL (the window build). Every play call is recorded for the scripted-run
// `audio` trace whatever the backend.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace rw {

struct AudioCall {
  std::string source;  // object path, empty for playAtPoint
  std::string call;    // "play", "playOneShot", "playAtPoint"
  std::string clip;
  float volume = 1.f;
};

// What a sound device does for the audio system. Voices are the backend's own ids.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual uint64_t startVoice(const AudioClip& clip, float volume, float pitch, bool loop,
                              bool positional, Vec3 position) = 0;
  virtual void updateVoice(uint64_t voice, float volume, float pitch, bool positional,
                           Vec3 position) = 0;
  virtual void stopVoice(uint64_t voice) = 0;
  virtual bool voicePlaying(uint64_t voice) const = 0;
  virtual void setListener(Vec3 position, Quat rotation) = 0;
  virtual void update() {}
};

class AudioSilent : public AudioBackend {
 public:
  uint64_t startVoice(const AudioClip& clip, float, float, bool loop, bool, Vec3) override;
  void updateVoice(uint64_t, float, float, bool, Vec3) override {}
  void stopVoice(uint64_t voice) override;
  bool voicePlaying(uint64_t voice) const override;
  void setListener(Vec3, Quat) override {}

 private:
  struct Voice {
    uint64_t id;
    bool loop;
  };
  std::vector<Voice> voices_;
  uint64_t next_ = 1;
};

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  static AudioSystem* current();
  AudioBackend& backend() { return *backend_; }

  // Follows sources (volume, pitch, mute, position) and the listener every frame.
  void endFrame() override;
  void sceneUnloading() override;

  // Calls since the previous take, for the scripted-run trace.
  std::vector<AudioCall> takeCalls();
  const std::vector<AudioCall>& calls() const { return calls_; }

  // Used by AudioSource.
  void play(AudioSource& s);
  void stop(AudioSource& s);
  void playOneShot(AudioSource& s, const AudioClip& clip, float volumeScale);
  void playAtPoint(const AudioClip& clip, Vec3 point, float volume);
  bool isPlaying(const AudioSource& s) const;

 private:
  void record(const std::string& source, const char* call, const std::string& clip, float volume);
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioCall> calls_;
  size_t callsTaken_ = 0;
  std::vector<Ref<AudioSource>> sources_;
  struct OneShot {
    Ref<AudioSource> source;
    uint64_t voice;
  };
  std::vector<OneShot> oneShots_;
};

// Adds an AudioSystem with the given backend (silent when null) and registers the "audio" probe.
AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace rw
