#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

void registerAudioTypes() {
  RW_REGISTER_TYPE(AudioListener, Component, nullptr);
  RW_REGISTER_TYPE(AudioSource, Component, [](TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("spatialBlend", &AudioSource::spatialBlend);
  });
  AssetLibrary::setKindName(std::type_index(typeid(AudioClip)), "audio clip");
}

}  // namespace rw
