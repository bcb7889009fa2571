// A small front-end scene built in code: the eight panels, the three switches and their
// six images, the garage craft with two painted parts, four paints, ten level buttons
// (not interactable, as the scene ships them), the music and click sources.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "frontend/FrontendModule.h"
#include "frontend/MenuManager.h"
#include "platform/ads/OfflineAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace rw::test {

class MenuFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFrontendTypes(); }
  static constexpr float kDt = 1.f / 60.f;
  static constexpr int kPaints = 4;
  static constexpr int kLevelButtons = 10;

  void SetUp() override {
    LogRecord::instance().clear();
    MenuManagerState::CurrentLevel = 0;
    MenuManagerState::CurrentRings = 0;
    audio = &installAudio(engine);
    installUi(engine);
    // Every operation's ad is shown, one after another: the networks' cap is lifted.
    ads = &installOfflineAds(engine, OfflineAdsSettings{.cap = FullScreenCap::none()});
    // The ad manager lives across loads, as the start scene leaves it; a few frames let
    // the offline networks fill.
    engine.createObject("Ads")->addComponent<AdsManager>();
    engine.runFrames(3, kDt);
    ads->takeCalls();
    for (int i = 0; i < MenuManager::SwitchImageCount; ++i)
      sprites.push_back(std::make_shared<Sprite>("switch" + std::to_string(i)));
    for (int i = 0; i < kPaints; ++i)
      paints.push_back(std::make_shared<Texture>("paint" + std::to_string(i)));
    clickClip = std::make_shared<AudioClip>("Button");
    clickClip->samples().assign(441, 0.1f);
    engine.registerScene(
        {1, "frontend", [this](std::string&) { return [this](Engine& e) { buildMenu(e); }; }});
    engine.registerScene(
        {2, "race", [](std::string&) { return [](Engine& e) { e.createObject("RaceRoot"); }; }});
  }

  // Loads the menu scene and runs its first frame (start-up).
  MenuManager& start() {
    EXPECT_TRUE(engine.loadSceneNow("1"));
    engine.frame(kDt);
    MenuManager* m = engine.findComponent<MenuManager>(true);
    EXPECT_NE(m, nullptr);
    return *m;
  }

  // Hook for tests that change the scene before it starts.
  std::function<void(MenuManager&)> beforeStart;

  void buildMenu(Engine& e) {
    SceneObject* root = e.createObject("Menu");
    auto* menu = root->addComponent<MenuManager>();
    // As the scene ships: the main panel shown, the others hidden.
    for (int i = 0; i < MenuManager::PanelCount; ++i) {
      SceneObject* panel = e.createObject("Panel" + std::to_string(i), root);
      panel->setActive(i == MenuManager::MainPanel);
      menu->MenuPanel.emplace_back(panel);
    }
    menu->Textures = {paints.begin(), paints.end()};
    menu->SwitchSprites = {sprites.begin(), sprites.end()};
    menu->Button = clickClip;

    SceneObject* craft = e.createObject("JetSki", root);
    craft->setActive(false);
    auto material = std::make_shared<Material>("craft");
    for (const char* name : {"Hull", "Seat"}) {
      SceneObject* part = e.createObject(name, craft);
      part->addComponent<MeshRenderer>()->sharedMaterial = material;
      menu->JetSkiPart.emplace_back(part);
    }
    menu->JetSki = craft;

    SceneObject* levels = e.createObject("Levels", root);
    for (int i = 0; i < kLevelButtons; ++i)
      e.createObject("Level" + std::to_string(i), levels)->addComponent<UiButton>()->interactable =
          false;
    menu->LevelSelectionpanel = levels;

    menu->Music = e.createObject("Music", root);
    menu->Music->addComponent<AudioSource>()->loop = true;
    menu->ButtonClick = e.createObject("ButtonClick", root);
    menu->ButtonClick->addComponent<AudioSource>();
    menu->Music1 = e.createObject("MusicSwitch", root);
    menu->Music1->addComponent<UiImage>();
    menu->Sound1 = e.createObject("SoundSwitch", root);
    menu->Sound1->addComponent<UiImage>();
    menu->ControlButton = e.createObject("TiltSwitch", root);
    menu->ControlButton->addComponent<UiImage>()->sprite = sprites[MenuManager::TiltOffImage];
    if (beforeStart) beforeStart(*menu);
  }

  // Which of the eight panels are shown, as a string of 0 and 1 ("10000000": main only).
  std::string panels(const MenuManager& m) const {
    std::string s;
    for (auto& p : m.MenuPanel) s += p && p->activeSelf() ? '1' : '0';
    return s;
  }
  int clicksSinceLastLook() {
    int n = 0;
    for (auto& c : audio->takeCalls())
      if (c.call == "playOneShot" && c.clip == "Button" && c.source == "/Menu/ButtonClick") ++n;
    return n;
  }
  // Full-screen ads asked of the networks since the last look (Lumo video or AdMob interstitial).
  int adsShownSinceLastLook() {
    int n = 0;
    for (auto& c : ads->takeCalls())
      if ((c.network == "lumo" && c.call == "show") ||
          (c.network == "admob" && c.call == "interstitialShow"))
        ++n;
    return n;
  }
  std::shared_ptr<Sprite> imageOn(const Ref<SceneObject>& o) const {
    return o->getComponent<UiImage>()->sprite;
  }
  std::shared_ptr<Texture> paintOn(const MenuManager& m, size_t part) const {
    return m.JetSkiPart[part]->getComponent<MeshRenderer>()->material().mainTexture;
  }
  void tapKey(Key key) {
    engine.input().feedKey(key, true);
    engine.frame(kDt);
    engine.input().feedKey(key, false);
    engine.frame(kDt);
  }
  bool loggedInfo(const std::string& text) const {
    for (auto& e : LogRecord::instance().entries())
      if (e.level == LogLevel::Info && e.text == text) return true;
    return false;
  }
  PreferenceStore& prefs() { return engine.prefs(); }

  Engine engine;
  AudioSystem* audio = nullptr;
  OfflineAds* ads = nullptr;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<std::shared_ptr<Texture>> paints;
  std::shared_ptr<AudioClip> clickClip;
};

}  // namespace rw::test
