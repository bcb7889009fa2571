/*
 * Plays clips through OpenAL, handing out voice ids that stand for OpenAL sources. open() must
 * succeed first, as every other call works on the context it makes current. startVoice() fetches
 * or uploads the clip's buffer, binds it to a new source and applies the settings through
 * updateVoice(). A source lives until stopVoice(), the destructor, or the update() that finds it
 * stopped; after that its id is unknown, and calls with it do nothing or report false.
 */
#include "platform/backend/AudioOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace rw {

std::unique_ptr<AudioOpenAL> AudioOpenAL::open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Each failure path releases what was opened before it; the object takes over the device and
  // context only once both work.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device gave no context";
    return nullptr;
  }
  auto a = std::unique_ptr<AudioOpenAL>(new AudioOpenAL());
  a->device_ = device;
  a->context_ = context;
  // The distance model belongs to the current context, so it is set after that context is made
  // current.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  logInfo(std::string("Sound: OpenAL on ") + (name ? name : "an unnamed device"));
  return a;
}

// The order matters: a buffer cannot be deleted while a source uses it, nor a context destroyed
// while it is current.
AudioOpenAL::~AudioOpenAL() {
  for (auto& [id, src] : voices_) {
    alSourceStop(src);
    alDeleteSources(1, &src);
  }
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Buffers are keyed by the clip's address, and the lifetime token tells whether the clip uploaded
// from there still exists.
unsigned AudioOpenAL::bufferFor(const AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end() && !it->second.clipAlive.expired()) return it->second.id;
  if (it != buffers_.end()) {
    // The address was reused by a newer clip.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  std::vector<int16_t> pcm(clip.samples().size());
  std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), [](float s) {
    // Clamping keeps loud samples from wrapping round in 16 bits: 1.2 becomes 32767, 0.5 becomes
    // 16384.
    return static_cast<int16_t>(std::lround(clampf(s, -1.f, 1.f) * 32767.f));
  });
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
               clip.sampleRate);
  buffers_[&clip] = {clip.lifetimeToken(), id};
  return id;
}

uint64_t AudioOpenAL::startVoice(const AudioClip& clip, float volume, float pitch, bool loop,
                                 bool positional, Vec3 position) {
  // 0 means no voice; real ids start at 1.
  if (clip.samples().empty()) return 0;
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(src, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
  alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  uint64_t id = next_++;
  voices_[id] = src;
  // Set before playing, so the first sound heard already has its volume, pitch and place.
  updateVoice(id, volume, pitch, positional, position);
  alSourcePlay(src);
  return id;
}

void AudioOpenAL::updateVoice(uint64_t voice, float volume, float pitch, bool positional,
                              Vec3 position) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  ALuint src = it->second;
  alSourcef(src, AL_GAIN, std::max(0.f, volume));
  // OpenAL rejects a pitch of zero or below, so 0 becomes 0.05; anything over 4 is held at 4.
  alSourcef(src, AL_PITCH, clampf(pitch, 0.05f, 4.f));
  // A voice without a position sits at the origin relative to the listener, so distance never
  // quietens it.
  alSourcei(src, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
  // OpenAL is right-handed; flip z so a sound in front of the camera is in front.
  Vec3 p = positional ? Vec3{position.x, position.y, -position.z} : Vec3{};
  alSource3f(src, AL_POSITION, p.x, p.y, p.z);
  // Full volume up to 5 units away, then falling: with OpenAL's default rolloff, a sound at 10
  // units has half the gain.
  alSourcef(src, AL_REFERENCE_DISTANCE, 5.f);
}

void AudioOpenAL::pauseVoice(uint64_t voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (paused)
    alSourcePause(it->second);
  else
    alSourcePlay(it->second);
}

void AudioOpenAL::stopVoice(uint64_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  voices_.erase(it);
}

// A paused voice counts as playing, so a caller waiting for the end does not take a pause for it.
bool AudioOpenAL::voicePlaying(uint64_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  ALint state = 0;
  alGetSourcei(it->second, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void AudioOpenAL::setListener(Vec3 position, Quat rotation) {
  Vec3 f = rotation * Vec3::forward();
  Vec3 u = rotation * Vec3::up();
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // Facing direction first, then up, as OpenAL expects. Both get the z flip that updateVoice()
  // gives positions; flipping only one side would misplace sounds around the listener.
  ALfloat orientation[] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioOpenAL::update(float) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // Only stopped sources go; paused ones stay so they can resume. erase() returns the next
    // entry, which keeps the loop valid.
    if (state == AL_STOPPED) {
      alDeleteSources(1, &it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rw
