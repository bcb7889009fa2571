// AudioSystem: the engine subsystem between audio sources and a sound backend.
// Backends: AudioSilent (records nothing itself, plays nothing, keeps voice time; tests
// and scripted runs) and AudioOpenAL (the window build). Every play call is recorded
// here for the scripted-run `audio` trace whatever the backend.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSilent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"

namespace rw {

class Engine;

// One recorded call. `volume` is the source's volume for play, the volume scale of a
// one-shot (its call argument) and the given volume at a point.
struct AudioCall {
  std::string source;  // object path, empty for playAtPoint
  std::string call;    // "play", "playOneShot", "playAtPoint"
  std::string clip;
  float volume = 1.f;
  bool muted = false;  // the source was muted: the call happened but nothing was heard
};

// The probe's shape: {"source": PATH or null, "call", "clip", "volume"}, plus
// "muted": true only for calls on a muted source.
nlohmann::json audioCallJson(const AudioCall& c);

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  // The engine's audio system, or null when none is installed.
  static AudioSystem* current();
  AudioBackend& backend() { return *backend_; }

  // Starts pending playOnStart sources, follows sources (volume, pitch, mute,
  // position) and the listener, and advances the backend by the frame's real time.
  void endFrame() override;
  // Point one-shots belong to the scene being left.
  void sceneUnloading() override;

  // Calls since the previous take, for the scripted-run trace.
  std::vector<AudioCall> takeCalls();
  const std::vector<AudioCall>& calls() const { return calls_; }
  // Untaken calls beyond this are dropped oldest first, so a long run stays bounded.
  static constexpr size_t kCallCapacity = 10000;

  // Used by AudioSource.
  void play(AudioSource& s);
  void stop(AudioSource& s);
  void setPaused(AudioSource& s, bool paused);
  void playOneShot(AudioSource& s, const AudioClip& clip, float volumeScale);
  void playAtPoint(const AudioClip& clip, Vec3 point, float volume);
  bool isPlaying(const AudioSource& s) const;
  // The source left the game or went inactive: its voices end without a record.
  void silence(AudioSource& s);

 private:
  void record(AudioCall call);
  void startPending(Engine& engine);
  void follow(AudioSource& s);
  void followListener(Engine& engine);
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioCall> calls_;
  struct OneShot {
    Ref<AudioSource> source;  // unset for point one-shots
    uint64_t voice;
  };
  std::vector<OneShot> oneShots_;
};

// Adds an AudioSystem with the given backend (silent when null) and registers the "audio" probe.
AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace rw
