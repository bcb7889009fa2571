/*
 * Registers the audio components and names the clip asset kind; core types go first because both
 * components have Component as their base.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"

namespace rw {

void registerAudioTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();

  RW_REGISTER_TYPE(AudioListener, Component, nullptr);
  RW_REGISTER_TYPE(AudioSource, Component, [](TypeBuilder<AudioSource>& t) {
    // The voice id and the playback flags are not registered, so these fields describe a source's
    // settings, not its play state.
    t.field(RW_MEMBER(clip))
        .field(RW_MEMBER(volume))
        .field(RW_MEMBER(pitch))
        .field(RW_MEMBER(mute))
        .field(RW_MEMBER(loop))
        .field(RW_MEMBER(playOnStart))
        .field(RW_MEMBER(spatialBlend));
  });
  AssetLibrary::setKindName(std::type_index(typeid(AudioClip)), "audio clip");
}

}  // namespace rw
