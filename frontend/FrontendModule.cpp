/*
 * Describes the front end's behaviours to the type system: for each type, its base, the members
 * under the names scene data uses, and the routines and operations that can be reached by name.
 * One function does it all, and it first registers the modules whose types these behaviours build
 * on. A member renamed in a class changes its name here too, unless it is registered with
 * RW_MEMBER_AS.
 */
#include "frontend/FrontendModule.h"

#include "ads/AdsModule.h"
#include "frontend/AuthorChoice.h"
#include "frontend/CrossAds.h"
#include "frontend/GarageStage.h"
#include "frontend/LevelLock.h"
#include "frontend/LevelRecords.h"
#include "frontend/LoadLevel.h"
#include "frontend/MenuManager.h"
#include "frontend/PreferenceSwitch.h"
#include "frontend/TabMarker.h"
#include "online/OnlineModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"
#include "race/RaceModule.h"

namespace rw {

void registerFrontendTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerRenderTypes();
  registerAudioTypes();
  registerUiTypes();
  registerAdsTypes();
  registerRaceTypes();
  registerOnlineTypes();

  RW_REGISTER_TYPE(CrossAds, Behaviour, [](TypeBuilder<CrossAds>& t) {
    // The image and index are marked runtime because the carousel works them out itself: img in
    // onStart, index at each turn. The three fields below them are the scene's data.
    t.runtime(RW_MEMBER(img));
    t.runtime(RW_MEMBER(index));
    t.field(RW_MEMBER(Images));
    t.field(RW_MEMBER(Links));
    t.field(RW_MEMBER(delay));
    // NextImage is started by this name, first in onStart and then by each turn, so the
    // registration and the string must agree.
    t.routine(RW_MEMBER(NextImage));
    t.op(RW_MEMBER(OpenLink));
  });
  RW_REGISTER_TYPE(LevelLock, Behaviour,
                   [](TypeBuilder<LevelLock>& t) { t.field(RW_MEMBER(Lock)); });
  RW_REGISTER_TYPE(LoadLevel, Behaviour,
                   [](TypeBuilder<LoadLevel>& t) { t.routine(RW_MEMBER(Wait)); });
  RW_REGISTER_TYPE(MenuManager, Behaviour, [](TypeBuilder<MenuManager>& t) {
    // Order matters in this list: MenuManager picks panels by fixed index and expects eight.
    t.field(RW_MEMBER(MenuPanel));
    t.field(RW_MEMBER(Textures));
    t.field(RW_MEMBER(JetSkiPart));
    t.field(RW_MEMBER(JetSki));
    t.field(RW_MEMBER(LevelSelectionpanel));
    t.field(RW_MEMBER(Music));
    t.field(RW_MEMBER(ButtonClick));
    // The member holds the switch images but is registered as Sounds, the name the start-up check
    // prints in its warning too.
    t.field(RW_MEMBER_AS("Sounds", SwitchSprites));
    t.field(RW_MEMBER(Music1));
    t.field(RW_MEMBER(Sound1));
    t.field(RW_MEMBER(Button));
    t.field(RW_MEMBER(ControlButton));
    // Reset to 0 at each start, so it isn't scene data.
    t.runtime(RW_MEMBER(TexInt));
    t.field(RW_MEMBER(StoreAddress));
    t.op(RW_MEMBER(MissionsClick));
    t.op(RW_MEMBER(SettingsClick));
    t.op(RW_MEMBER(settingPanel));
    t.op(RW_MEMBER(musicPanel));
    t.op(RW_MEMBER(BackClick));
    t.op(RW_MEMBER(MusicOn));
    t.op(RW_MEMBER(SoundsOn));
    t.op(RW_MEMBER(Tilt));
    t.op(RW_MEMBER(QuitYes));
    t.op(RW_MEMBER(QuitNo));
    t.op(RW_MEMBER(RateUs));
    t.op(RW_MEMBER(GarageClick));
    t.op(RW_MEMBER(RightTextureClick));
    t.op(RW_MEMBER(LeftTextureClick));
    t.op(RW_MEMBER(NextGarageClick));
    t.op(RW_MEMBER(LevelRingsSelection));
    t.op(RW_MEMBER(LevelSelection));
    // Also called by name from LevelSelection, through a delayed invoke.
    t.op(RW_MEMBER(LevelToLoad));
    t.op(RW_MEMBER(LoadingPanel));
  });
  // The loaded records and the stored line positions stay unregistered, since onStart rebuilds
  // them.
  RW_REGISTER_TYPE(LevelRecords, Behaviour, [](TypeBuilder<LevelRecords>& t) {
    t.field(RW_MEMBER(buttons))
        .field(RW_MEMBER(bestTexts))
        .field(RW_MEMBER(medals))
        .field(RW_MEMBER(medalSprites))
        .field(RW_MEMBER(nextTexts))
        .field(RW_MEMBER(nextMarks));
  });
  RW_REGISTER_TYPE(AuthorChoice, Behaviour, [](TypeBuilder<AuthorChoice>& t) {
    t.field(RW_MEMBER(buttons))
        .field(RW_MEMBER(switches))
        .field(RW_MEMBER(onSprite))
        .field(RW_MEMBER(offSprite))
        .field(RW_MEMBER(clickSource))
        .field(RW_MEMBER(click));
    // Takes the level number, so one component can serve all the switches.
    t.op(RW_MEMBER(Toggle));
  });
  RW_REGISTER_TYPE(PreferenceSwitch, Behaviour, [](TypeBuilder<PreferenceSwitch>& t) {
    t.field(RW_MEMBER(key))
        .field(RW_MEMBER(needs))
        .field(RW_MEMBER(image))
        .field(RW_MEMBER(onSprite))
        .field(RW_MEMBER(offSprite))
        .field(RW_MEMBER(clickSource))
        .field(RW_MEMBER(click))
        .op(RW_MEMBER(Toggle));
  });
  RW_REGISTER_TYPE(GarageStage, Behaviour,
                   [](TypeBuilder<GarageStage>& t) { t.field(RW_MEMBER(garage)); });
  RW_REGISTER_TYPE(TabMarker, Behaviour, [](TypeBuilder<TabMarker>& t) {
    t.field(RW_MEMBER(tabs))
        .field(RW_MEMBER(buttons))
        .field(RW_MEMBER(selected))
        .field(RW_MEMBER(idle));
  });
}

}  // namespace rw
