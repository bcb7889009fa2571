#include "frontend/FrontendModule.h"

#include "frontend/CrossAds.h"
#include "frontend/LevelLock.h"
#include "frontend/LoadLevel.h"
#include "frontend/MenuManager.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

void registerFrontendTypes() {
  RW_REGISTER_TYPE(CrossAds, Behaviour, [](TypeBuilder<CrossAds>& t) {
    t.runtime("img", &CrossAds::img);
    t.runtime("index", &CrossAds::index);
    t.field("Images", &CrossAds::Images);
    t.field("Links", &CrossAds::Links);
    t.field("delay", &CrossAds::delay);
    t.routine("NextImage", &CrossAds::NextImage);
    t.op("OpenLink", &CrossAds::OpenLink);
  });
  RW_REGISTER_TYPE(LevelLock, Behaviour,
                   [](TypeBuilder<LevelLock>& t) { t.field("Lock", &LevelLock::Lock); });
  RW_REGISTER_TYPE(LoadLevel, Behaviour,
                   [](TypeBuilder<LoadLevel>& t) { t.routine("Wait", &LoadLevel::Wait); });
  RW_REGISTER_TYPE(MenuManager, Behaviour, [](TypeBuilder<MenuManager>& t) {
    t.field("MenuPanel", &MenuManager::MenuPanel);
    t.field("Textures", &MenuManager::Textures);
    t.field("JetSkiPart", &MenuManager::JetSkiPart);
    t.field("JetSki", &MenuManager::JetSki);
    t.field("LevelSelectionpanel", &MenuManager::LevelSelectionpanel);
    t.field("Music", &MenuManager::Music);
    t.field("ButtonClick", &MenuManager::ButtonClick);
    t.field("Sounds", &MenuManager::Sounds);
    t.field("Music1", &MenuManager::Music1);
    t.field("Sound1", &MenuManager::Sound1);
    t.field("Button", &MenuManager::Button);
    t.field("ControlButton", &MenuManager::ControlButton);
    t.runtime("TexInt", &MenuManager::TexInt);
    t.field("StoreAddress", &MenuManager::StoreAddress);
    t.op("MissionsClick", &MenuManager::MissionsClick);
    t.op("SettingsClick", &MenuManager::SettingsClick);
    t.op("settingPanel", &MenuManager::settingPanel);
    t.op("musicPanel", &MenuManager::musicPanel);
    t.op("BackClick", &MenuManager::BackClick);
    t.op("MusicOn", &MenuManager::MusicOn);
    t.op("SoundsOn", &MenuManager::SoundsOn);
    t.op("Tilt", &MenuManager::Tilt);
    t.op("QuitYes", &MenuManager::QuitYes);
    t.op("QuitNo", &MenuManager::QuitNo);
    t.op("RateUs", &MenuManager::RateUs);
    t.op("GarageClick", &MenuManager::GarageClick);
    t.op("RightTextureClick", &MenuManager::RightTextureClick);
    t.op("LeftTextureClick", &MenuManager::LeftTextureClick);
    t.op("NextGarageClick", &MenuManager::NextGarageClick);
    t.op("LevelRingsSelection", &MenuManager::LevelRingsSelection);
    t.op("LevelSelection", &MenuManager::LevelSelection);
    t.op("LevelToLoad", &MenuManager::LevelToLoad);
    t.op("LoadingPanel", &MenuManager::LoadingPanel);
  });
}

}  // namespace rw
