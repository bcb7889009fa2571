#include "platform/audio/AudioSilent.h"

#include <algorithm>

namespace rw {

namespace {
// A voice at pitch 0 would never end; the device clamps pitch the same way.
float playablePitch(float pitch) { return std::max(pitch, 0.01f); }
}  // namespace

uint64_t AudioSilent::startVoice(const AudioClip& clip, float, float pitch, bool loop, bool, Vec3) {
  const uint64_t id = next_++;
  // Remaining time is kept in clip seconds; update() spends it at the voice's pitch.
  voices_.push_back({id, clip.length(), playablePitch(pitch), loop, false});
  return id;
}

void AudioSilent::updateVoice(uint64_t voice, float, float pitch, bool, Vec3) {
  if (Voice* v = find(voice)) v->pitch = playablePitch(pitch);
}

void AudioSilent::pauseVoice(uint64_t voice, bool paused) {
  if (Voice* v = find(voice)) v->paused = paused;
}

void AudioSilent::stopVoice(uint64_t voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool AudioSilent::voicePlaying(uint64_t voice) const { return find(voice) != nullptr; }

void AudioSilent::setListener(Vec3 position, Quat) { listener_ = position; }

void AudioSilent::update(float realDt) {
  for (Voice& v : voices_)
    if (!v.paused && !v.loop) v.remaining -= realDt * v.pitch;
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 1e-6f; });
}

AudioSilent::Voice* AudioSilent::find(uint64_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioSilent::Voice* AudioSilent::find(uint64_t id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

}  // namespace rw
