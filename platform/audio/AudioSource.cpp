/*
 * Checks the calls made on a source and passes them to the current AudioSystem, which starts the
 * voices and writes the source's voice id and playing flags. Play calls with no clip, or on an
 * inactive source, end in a warning before a voice starts or a call is recorded. Detaching or
 * deactivating a source ends its voices.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rw {

void AudioSource::play() {
  // Set before the checks, so even a play() that fails uses up playOnStart, and a clip started by
  // hand is not restarted at the frame's end.
  startedOnce_ = true;
  if (!clip) {
    logWarning("AudioSource on " + object().path() + " has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    logWarning("AudioSource on " + object().path() + " cannot play while it is inactive");
    return;
  }
  if (auto* sys = AudioSystem::current()) sys->play(*this);
}

void AudioSource::stop() {
  if (auto* sys = AudioSystem::current()) sys->stop(*this);
}

void AudioSource::pause() {
  if (auto* sys = AudioSystem::current()) sys->setPaused(*this, true);
}

void AudioSource::unpause() {
  if (auto* sys = AudioSystem::current()) sys->setPaused(*this, false);
}

bool AudioSource::isPlaying() const {
  auto* sys = AudioSystem::current();
  return sys && sys->isPlaying(*this);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    logWarning("AudioSource.playOneShot on " + object().path() + " was given no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    logWarning("AudioSource on " + object().path() + " cannot play while it is inactive");
    return;
  }
  if (auto* sys = AudioSystem::current()) sys->playOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::playClipAtPoint(const std::shared_ptr<AudioClip>& oneShot, Vec3 point,
                                  float volume) {
  if (!oneShot) {
    logWarning("AudioSource.playClipAtPoint was given no clip");
    return;
  }
  if (auto* sys = AudioSystem::current()) sys->playAtPoint(*oneShot, point, volume);
}

void AudioSource::detaching() {
  if (auto* sys = AudioSystem::current()) sys->silence(*this);
}

void AudioSource::activeStateChanged() {
  // Becoming active starts nothing here; AudioSystem::startPending() picks up playOnStart sources
  // at the frame's end.
  if (isActiveAndEnabled()) return;
  if (auto* sys = AudioSystem::current()) sys->silence(*this);
}

}  // namespace rw
