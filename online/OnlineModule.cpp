/*
 * Registers the component types WorldSettings, WorldRecords and WorldBoardPanel, giving each its
 * list of fields and, for two of them, the operations it offers. The core, audio, UI and race
 * types are registered first, since these components refer to clips, buttons, texts and the race.
 * Nothing runs here beyond registration; the components' behaviour is in their own classes.
 */
#include "online/OnlineModule.h"

#include "online/WorldBoardPanel.h"
#include "online/WorldRecords.h"
#include "online/WorldSettings.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"
#include "race/RaceModule.h"

namespace rw {

void registerOnlineTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerAudioTypes();
  registerUiTypes();
  registerRaceTypes();

  RW_REGISTER_TYPE(WorldSettings, Behaviour, [](TypeBuilder<WorldSettings>& t) {
    // Of the fields registered here, only statusColumns carries bounds, 8 to 400.
    t.field(RW_MEMBER(tab))
        .field(RW_MEMBER(others))
        .field(RW_MEMBER(addressEntry))
        .field(RW_MEMBER(nameEntry))
        .field(RW_MEMBER(statusText))
        .field(RW_MEMBER(statusColumns), FieldBounds{8, 400})
        .field(RW_MEMBER(clickSource))
        .field(RW_MEMBER(click));
    t.op(RW_MEMBER(OpenTab)).op(RW_MEMBER(Join));
  });
  RW_REGISTER_TYPE(WorldRecords, Behaviour, [](TypeBuilder<WorldRecords>& t) {
    // No operations are registered for this type, only two fields.
    t.field(RW_MEMBER(buttons)).field(RW_MEMBER(worldTexts));
  });
  RW_REGISTER_TYPE(WorldBoardPanel, Behaviour, [](TypeBuilder<WorldBoardPanel>& t) {
    // The course is registered through runtime() instead of field(), which sets it apart from the
    // members listed before it.
    t.field(RW_MEMBER(openButton))
        .field(RW_MEMBER(panel))
        .field(RW_MEMBER(title))
        .field(RW_MEMBER(topRanks))
        .field(RW_MEMBER(topNames))
        .field(RW_MEMBER(topTimes))
        .field(RW_MEMBER(aroundRanks))
        .field(RW_MEMBER(aroundNames))
        .field(RW_MEMBER(aroundTimes))
        .field(RW_MEMBER(status))
        .field(RW_MEMBER(raceRecordButton))
        .field(RW_MEMBER(ghostsText))
        .field(RW_MEMBER(clickSource))
        .field(RW_MEMBER(click))
        .runtime(RW_MEMBER(course));
    t.op(RW_MEMBER(Open))
        .op(RW_MEMBER(RaceRecord))
        .op(RW_MEMBER(SwitchGhosts))
        .op(RW_MEMBER(Close))
        .op(RW_MEMBER(NextCourse))
        .op(RW_MEMBER(PreviousCourse));
  });
}

}  // namespace rw
