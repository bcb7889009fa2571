#include "online/OnlineModule.h"

#include "online/WorldSettings.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"

namespace rw {

void registerOnlineTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerAudioTypes();
  registerUiTypes();

  RW_REGISTER_TYPE(WorldSettings, Behaviour, [](TypeBuilder<WorldSettings>& t) {
    t.field(RW_MEMBER(tab))
        .field(RW_MEMBER(others))
        .field(RW_MEMBER(addressEntry))
        .field(RW_MEMBER(nameEntry))
        .field(RW_MEMBER(statusText))
        .field(RW_MEMBER(statusColumns))
        .field(RW_MEMBER(clickSource))
        .field(RW_MEMBER(click));
    t.op(RW_MEMBER(OpenTab)).op(RW_MEMBER(Join));
  });
}

}  // namespace rw
