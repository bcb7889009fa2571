/*
 * Drives the main menu through start-up, its buttons, the Escape key and its switches, and checks
 * what each leaves behind in panels, preferences, images, sounds and ads. Tests prepare
 * preferences, the application services or the beforeStart hook first, then call start() and the
 * MenuManager methods. Panel states are strings with one digit per panel, counted from 0: main,
 * garage, level selection, settings, its two tabs, the quit question and loading. Click and ad
 * counts cover the time since the last look, so many tests look once to discard earlier calls.
 */
#include <gtest/gtest.h>

#include "platform/core/AppServices.h"
#include "platform/core/PreferenceStore.h"
#include "platform/input/Input.h"
#include "tests/frontend/MenuFixture.h"

using namespace rw;
using rw::test::MenuFixture;

namespace {

class MainMenuTest : public MenuFixture {
 protected:
  // Shows exactly the panels marked '1' in `pattern`.
  static void showPanels(MenuManager& m, const std::string& pattern) {
    // Sets the panels directly, without a menu method, so preparing a case adds no click or ad.
    // The pattern must not be longer than MenuPanel; a shorter one leaves the remaining panels as
    // they are.
    for (size_t i = 0; i < pattern.size(); ++i) m.MenuPanel[i]->setActive(pattern[i] == '1');
  }
};

TEST_F(MainMenuTest, FirstRunShowsOnlyTheMainPanelWithMusicAndClicksOn) {
  beforeStart = [](MenuManager& m) {
    // Every panel starts shown, so the expected string proves that start-up hides the other seven
    // itself.
    for (auto& p : m.MenuPanel) p->setActive(true);
  };
  // A stopped clock before the load shows that start-up sets the time scale back to 1.
  engine.setTimeScale(0.f);
  MenuManager& m = start();
  EXPECT_EQ(panels(m), "10000000");
  EXPECT_FALSE(m.Music->getComponent<AudioSource>()->mute);
  EXPECT_FALSE(m.ButtonClick->getComponent<AudioSource>()->mute);
  EXPECT_EQ(imageOn(m.Music1), sprites[MenuManager::MusicOnImage]);
  EXPECT_EQ(imageOn(m.Sound1), sprites[MenuManager::SoundOnImage]);
  EXPECT_EQ(engine.timeScale(), 1.f);
  EXPECT_EQ(prefs().getInt("NextMission", -1), 0) << "start-up writes the one-shot flag";
  EXPECT_EQ(clicksSinceLastLook(), 0) << "opening on the main panel makes no sound";
  EXPECT_EQ(m.TexInt, 0);
}

TEST_F(MainMenuTest, SavedSwitchesMuteTheirSourcesAndPickTheirImages) {
  struct Case {
    int isMusic, isSound;
    bool musicMuted, soundMuted;
    int musicImage, soundImage;
  };
  // A stored 1 means muted and 0 means audible, so a first run with nothing saved has both on. The
  // two mixed rows catch a switch that reads the other one's key.
  const Case cases[] = {
      {0, 0, false, false, MenuManager::MusicOnImage, MenuManager::SoundOnImage},
      {1, 0, true, false, MenuManager::MusicOffImage, MenuManager::SoundOnImage},
      {0, 1, false, true, MenuManager::MusicOnImage, MenuManager::SoundOffImage},
      {1, 1, true, true, MenuManager::MusicOffImage, MenuManager::SoundOffImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IsMusic " + std::to_string(c.isMusic) + ", IsSound " + std::to_string(c.isSound));
    prefs().setInt("IsMusic", c.isMusic);
    prefs().setInt("IsSound", c.isSound);
    MenuManager& m = start();
    EXPECT_EQ(m.Music->getComponent<AudioSource>()->mute, c.musicMuted);
    EXPECT_EQ(m.ButtonClick->getComponent<AudioSource>()->mute, c.soundMuted);
    EXPECT_EQ(imageOn(m.Music1), sprites[size_t(c.musicImage)]);
    EXPECT_EQ(imageOn(m.Sound1), sprites[size_t(c.soundImage)]);
    EXPECT_EQ(imageOn(m.ControlButton), sprites[MenuManager::TiltOffImage])
        << "start-up leaves the tilt switch's image as the scene gives it";
  }
}

TEST_F(MainMenuTest, NextMissionOpensTheLevelSelectionOnceAndClearsTheFlag) {
  prefs().setInt("NextMission", 1);
  MenuManager& m = start();
  EXPECT_EQ(panels(m), "00100000");
  EXPECT_EQ(clicksSinceLastLook(), 1) << "it goes through MissionsClick, click included";
  EXPECT_EQ(prefs().getInt("NextMission", -1), 0);
  // The flag was cleared by the first start-up, so loading the menu again opens on the main panel.
  start();
  EXPECT_EQ(panels(*engine.findComponent<MenuManager>(true)), "10000000");
}

TEST_F(MainMenuTest, EscapeFollowsItsRulesWithAClickEveryTime) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"10000000", "10000010"},  // main menu: ask whether to quit
      {"10000010", "10000000"},  // asked already: take the question back
      {"01000000", "10000000"},  // garage
      {"00100000", "10000000"},  // level selection
      {"00011000", "10001000"},  // settings: its open tab is left alone
      {"00000001", "00000001"},  // loading: nothing to go back to
  };
  MenuManager& m = start();
  clicksSinceLastLook();
  adsShownSinceLastLook();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    // Each case sets all eight panels, so it doesn't depend on where the previous one ended.
    showPanels(m, c.before);
    // The tap runs one frame with the key down and one with it up, so a single click also shows
    // that the release does nothing.
    tapKey(Key::Escape);
    EXPECT_EQ(panels(m), c.after);
    EXPECT_EQ(clicksSinceLastLook(), 1);
    EXPECT_EQ(adsShownSinceLastLook(), 0) << "Escape never asks for an ad";
  }
}

TEST_F(MainMenuTest, MenuButtonsSwitchPanels) {
  struct Case {
    void (MenuManager::*op)();
    const char* before;
    const char* after;
    int clicks;
    int ads;
  };
  // Most patterns start with extra panels shown, to reveal which ones a method leaves alone.
  // MissionsClick turns 11011111 into 00101111: panels 0, 1 and 3 are hidden, 2 is shown, and 4 to
  // 7 stay. With both tabs open, settingPanel and musicPanel change nothing, because the tab they
  // would open is already shown. BackClick makes its click and asks for its ad even when there is
  // no panel to leave.
  const Case cases[] = {
      {&MenuManager::MissionsClick, "11011111", "00101111", 1, 0},
      {&MenuManager::SettingsClick, "11101111", "00011111", 1, 0},
      {&MenuManager::GarageClick, "10110111", "01000111", 1, 0},
      {&MenuManager::settingPanel, "00010100", "00011000", 0, 0},
      {&MenuManager::settingPanel, "00011100", "00011100", 0, 0},  // already open: no change
      {&MenuManager::musicPanel, "00011000", "00010100", 0, 0},
      {&MenuManager::musicPanel, "00011100", "00011100", 0, 0},
      {&MenuManager::LoadingPanel, "11111110", "00000001", 0, 0},
      {&MenuManager::BackClick, "00011001", "10001001", 1, 1},
      {&MenuManager::BackClick, "00000011", "00000011", 1, 1},  // none of 1, 2, 3 shown
  };
  MenuManager& m = start();
  clicksSinceLastLook();
  adsShownSinceLastLook();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    showPanels(m, c.before);
    engine.runFrames(2, kDt);  // the previous ad closes and the networks fill again
    adsShownSinceLastLook();
    (m.*c.op)();
    EXPECT_EQ(panels(m), c.after);
    EXPECT_EQ(clicksSinceLastLook(), c.clicks);
    EXPECT_EQ(adsShownSinceLastLook(), c.ads);
  }
}

TEST_F(MainMenuTest, QuitNoHidesEveryPanelButTheMainMenu) {
  MenuManager& m = start();
  // The main panel starts hidden and the other seven shown, so QuitNo has to change every digit.
  showPanels(m, "01111111");
  clicksSinceLastLook();
  adsShownSinceLastLook();
  m.QuitNo();
  EXPECT_EQ(panels(m), "10000000");
  EXPECT_EQ(clicksSinceLastLook(), 1);
  EXPECT_EQ(adsShownSinceLastLook(), 1);
}

TEST_F(MainMenuTest, QuitYesLeavesTheEndingToTheExitAdOnlyWithANetwork) {
  struct Case {
    bool reachable;
    bool quitAtOnce;
    int exitAds;
  };
  const Case cases[] = {{false, true, 0}, {true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reachable ? "reachable" : "unreachable");
    auto app = std::make_unique<AppServicesHeadless>();
    app->setNetworkReachable(c.reachable);
    // The quit request is kept by the application services, so a new object for each case stops
    // the first case's request from showing up in the second.
    engine.setApp(std::move(app));
    MenuManager& m = start();
    ads->takeCalls();
    clicksSinceLastLook();
    m.QuitYes();
    EXPECT_EQ(clicksSinceLastLook(), 1);
    EXPECT_EQ(engine.app().quitRequested(), c.quitAtOnce);
    int exitAds = 0;
    // The comparison adds 1 for each exit ad call, so the total must be 0 when the game quits at
    // once and 1 when the ad is left to end it.
    for (auto& call : ads->takeCalls())
      exitAds += call.network == "startapp" && call.call == "backPress";
    EXPECT_EQ(exitAds, c.exitAds);
  }
}

TEST_F(MainMenuTest, WithoutAnAdManagerItWarnsOnceAndQuitYesStillQuits) {
  MenuManager& m = start();
  engine.destroy(engine.findObject("Ads"));
  engine.frame(kDt);
  // Takes the entries logged so far out of the count, so only the calls below are measured. Two
  // QuitNo presses each want an ad, yet the warning must appear once.
  LogRecord::instance().takeNew();
  m.QuitNo();
  m.QuitNo();
  m.QuitYes();
  EXPECT_TRUE(engine.app().quitRequested());
  int warnings = 0;
  for (auto& e : LogRecord::instance().takeNew())
    warnings += e.level == LogLevel::Warning &&
                e.text == "No AdsManager in the game: the ad call is skipped";
  EXPECT_EQ(warnings, 1);
}

TEST_F(MainMenuTest, MusicOnTwiceReturnsToTheStart) {
  MenuManager& m = start();
  AudioSource* music = m.Music->getComponent<AudioSource>();
  m.MusicOn();
  EXPECT_EQ(prefs().getInt("IsMusic"), 1);
  EXPECT_TRUE(music->mute);
  EXPECT_EQ(imageOn(m.Music1), sprites[MenuManager::MusicOffImage]);
  m.MusicOn();
  // The default of -1 tells a stored 0 from a missing key, so the second press must write the
  // value and not merely remove it.
  EXPECT_EQ(prefs().getInt("IsMusic", -1), 0);
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(imageOn(m.Music1), sprites[MenuManager::MusicOnImage]);
  EXPECT_EQ(clicksSinceLastLook(), 2);
}

TEST_F(MainMenuTest, SoundsOffStillPlaysTheClickOfItsOwnPress) {
  MenuManager& m = start();
  AudioSource* clicks = m.ButtonClick->getComponent<AudioSource>();
  clicksSinceLastLook();
  // Each call flips the stored value: the first press mutes the clicks and saves 1, the second
  // brings them back and saves 0.
  m.SoundsOn();
  EXPECT_EQ(clicksSinceLastLook(), 1) << "the click comes before the switch mutes its source";
  EXPECT_TRUE(clicks->mute);
  EXPECT_EQ(prefs().getInt("IsSound"), 1);
  EXPECT_EQ(imageOn(m.Sound1), sprites[MenuManager::SoundOffImage]);
  m.SoundsOn();
  EXPECT_FALSE(clicks->mute);
  EXPECT_EQ(prefs().getInt("IsSound", -1), 0);
  EXPECT_EQ(imageOn(m.Sound1), sprites[MenuManager::SoundOnImage]);
}

TEST_F(MainMenuTest, TiltSwitchWritesLogsAndReimages) {
  MenuManager& m = start();
  // An emptied log makes the last entry below Tilt's own. It must be the new value, so Tilt may
  // log nothing after it.
  LogRecord::instance().clear();
  m.Tilt();
  // Here 1 means on, the reverse of IsMusic and IsSound, where 1 means muted.
  EXPECT_EQ(prefs().getInt("TiltCont"), 1);
  EXPECT_EQ(imageOn(m.ControlButton), sprites[MenuManager::TiltOnImage]);
  ASSERT_FALSE(LogRecord::instance().entries().empty());
  EXPECT_EQ(LogRecord::instance().entries().back().text, "1");
  m.Tilt();
  EXPECT_EQ(prefs().getInt("TiltCont", -1), 0);
  EXPECT_EQ(imageOn(m.ControlButton), sprites[MenuManager::TiltOffImage]);
  EXPECT_EQ(LogRecord::instance().entries().back().text, "0");
  EXPECT_EQ(clicksSinceLastLook(), 2);
}

TEST_F(MainMenuTest, RateUsOpensOnlyAWebAddress) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://store.example.com/apps/ringwake", true},
      {"http://store.example.com/apps/ringwake", true},
      {"file:///etc/passwd", false},
      {"market://details?id=ringwake", false},
      {"https://x.example; rm -rf ~", false},
      {"", false},
  };
  MenuManager& m = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const size_t before = engine.app().openedAddresses().size();
    m.StoreAddress = c.address;
    m.RateUs();
    const auto& opened = engine.app().openedAddresses();
    // The list of opened addresses grows over the cases, so each one compares with the length just
    // before its call. Stopping on a mismatch also keeps back() from reading an empty list.
    ASSERT_EQ(opened.size(), before + (c.opened ? 1 : 0));
    if (c.opened) {
      EXPECT_EQ(opened.back(), c.address);
    }
  }
}

TEST_F(MainMenuTest, MissingSceneDataIsSkippedWithAWarning) {
  beforeStart = [](MenuManager& m) {
    // With three panels left, indices 3 to 7 don't exist, which takes away settings, both tabs,
    // the quit question and loading.
    m.MenuPanel.resize(3);
    m.SwitchSprites.clear();
    m.JetSkiPart.clear();
    m.Music.reset();
  };
  MenuManager& m = start();
  // These calls reach for the removed sprites, craft parts, music source or panels, and each must
  // return normally for the next one to run.
  for (auto op : {&MenuManager::MusicOn, &MenuManager::SoundsOn, &MenuManager::Tilt,
                  &MenuManager::QuitNo, &MenuManager::LoadingPanel, &MenuManager::RightTextureClick,
                  &MenuManager::NextGarageClick, &MenuManager::BackClick})
    (m.*op)();
  tapKey(Key::Escape);
  // The string has one digit per remaining panel, so 100 means that the main panel is shown after
  // the whole run.
  EXPECT_EQ(panels(m), "100");
  bool warned = false;
  for (auto& e : LogRecord::instance().entries())
    warned |=
        e.level == LogLevel::Warning && e.text.find("MenuPanel has 3 entries") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
