/*
 * Turns calls on sources into backend voices and records the play calls. The voice of play() is
 * kept in the source, while one-shots sit in a list here, tied to a source or to none. Once per
 * frame endFrame() starts waiting sources, passes current settings and positions to the backend,
 * advances it and drops finished one-shots. installAudio() has to come first, since current() is
 * null until then.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Probe.h"
#include "platform/core/TypeCodecs.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

namespace {
// The backend takes a plain flag, so the blend is cut at one half: 0.4 plays flat, 0.5 fully
// positional.
bool positional(const AudioSource& s) { return s.spatialBlend >= 0.5f; }
}  // namespace

nlohmann::json audioCallJson(const AudioCall& c) {
  nlohmann::json j;
  j["source"] = c.source.empty() ? nlohmann::json(nullptr) : nlohmann::json(c.source);
  j["call"] = c.call;
  j["clip"] = c.clip;
  j["volume"] = Codec<float>::write(c.volume);
  if (c.muted) j["muted"] = true;
  return j;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<AudioSilent>()) {}

AudioSystem* AudioSystem::current() {
  return Engine::exists() ? Engine::current().subsystem<AudioSystem>() : nullptr;
}

void AudioSystem::record(AudioCall call) {
  if (calls_.size() >= kCallCapacity) calls_.erase(calls_.begin());
  calls_.push_back(std::move(call));
}

std::vector<AudioCall> AudioSystem::takeCalls() {
  std::vector<AudioCall> out;
  out.swap(calls_);
  return out;
}

void AudioSystem::play(AudioSource& s) {
  if (!s.clip) return;
  // Without this, a restarted looping clip would sound on with nothing left holding its id.
  if (s.voice_) backend_->stopVoice(s.voice_);
  s.voice_ = backend_->startVoice(*s.clip, s.effectiveVolume(), s.pitch, s.loop, positional(s),
                                  s.transform().position());
  s.playing_ = true;
  s.paused_ = false;
  record({s.object().path(), "play", s.clip->name(), s.volume, s.mute});
}

void AudioSystem::stop(AudioSource& s) {
  if (s.voice_) backend_->stopVoice(s.voice_);
  s.voice_ = 0;
  s.playing_ = false;
  s.paused_ = false;
  std::erase_if(oneShots_, [&](const OneShot& o) {
    if (o.source.get() != &s) return false;
    backend_->stopVoice(o.voice);
    return true;
  });
}

void AudioSystem::silence(AudioSource& s) { stop(s); }

void AudioSystem::setPaused(AudioSource& s, bool paused) {
  // A pause with no voice is dropped, not remembered: a later play() starts unpaused.
  if (!s.voice_ || !s.playing_) return;
  backend_->pauseVoice(s.voice_, paused);
  s.paused_ = paused;
}

void AudioSystem::playOneShot(AudioSource& s, const AudioClip& clip, float volumeScale) {
  // Volume 0.5 with scale 0.8 is heard at 0.4, while the trace keeps the scale, 0.8. Volume, pitch
  // and position stay as they are here, because follow() updates only the voice of play().
  const float heard = s.effectiveVolume() * clampf(volumeScale, 0.f, 1.f);
  uint64_t v =
      backend_->startVoice(clip, heard, s.pitch, false, positional(s), s.transform().position());
  oneShots_.push_back({Ref<AudioSource>(&s), v});
  record({s.object().path(), "playOneShot", clip.name(), volumeScale, s.mute});
}

void AudioSystem::playAtPoint(const AudioClip& clip, Vec3 point, float volume) {
  uint64_t v = backend_->startVoice(clip, clampf(volume, 0.f, 1.f), 1.f, false, true, point);
  // The unset reference means no source's stop() ends this voice; it runs out or goes with the
  // scene.
  oneShots_.push_back({Ref<AudioSource>(), v});
  record({"", "playAtPoint", clip.name(), volume, false});
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
  return s.playing_ && !s.paused_ && s.voice_ && backend_->voicePlaying(s.voice_);
}

void AudioSystem::startPending(Engine& engine) {
  for (AudioSource* s : engine.findComponents<AudioSource>()) {
    // A disabled source stays unmarked and gets its chance once enabled. The others are marked
    // even without playOnStart, so setting that flag later starts nothing.
    if (s->startedOnce_ || !s->enabled()) continue;
    s->startedOnce_ = true;
    if (s->playOnStart) s->play();
  }
}

void AudioSystem::follow(AudioSource& s) {
  if (!s.voice_) return;
  // A finished voice is forgotten here, a frame after the backend ended it; isPlaying() asks the
  // backend and so reads false already.
  if (!backend_->voicePlaying(s.voice_)) {
    s.voice_ = 0;
    s.playing_ = false;
    s.paused_ = false;
    return;
  }
  backend_->updateVoice(s.voice_, s.effectiveVolume(), s.pitch, positional(s),
                        s.transform().position());
}

void AudioSystem::followListener(Engine& engine) {
  for (AudioListener* l : engine.findComponents<AudioListener>()) {
    if (!l->enabled()) continue;
    backend_->setListener(l->transform().position(), l->transform().rotation());
    return;
  }
  // A scene without a listener hears from its main camera, the player's point of view.
  if (SceneObject* camera = engine.findWithTag("MainCamera"))
    backend_->setListener(camera->transform().position(), camera->transform().rotation());
}

void AudioSystem::endFrame() {
  Engine& engine = Engine::current();
  startPending(engine);
  for (AudioSource* s : engine.findComponents<AudioSource>()) follow(*s);
  followListener(engine);
  // Comes after the sources are followed, so this frame's time passes at their current pitch, and
  // before the purge, so one-shots that end now leave the list at once.
  backend_->update(engine.time().unscaledDeltaTime);
  std::erase_if(oneShots_, [&](const OneShot& o) { return !backend_->voicePlaying(o.voice); });
}

void AudioSystem::sceneUnloading() {
  std::erase_if(oneShots_, [&](const OneShot& o) {
    // One-shots of a live source stay; they end through silence() when it detaches or goes
    // inactive.
    if (o.source.get()) return false;
    backend_->stopVoice(o.voice);
    return true;
  });
}

AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  // Looks the system up at each read instead of capturing it. Reading takes the calls, so each
  // read returns only what came since the last.
  registerProbe("audio", [](Engine& e) {
    nlohmann::json out = nlohmann::json::array();
    if (auto* sys = e.subsystem<AudioSystem>())
      for (const AudioCall& c : sys->takeCalls()) out.push_back(audioCallJson(c));
    return out;
  });
  return engine.addSubsystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace rw
