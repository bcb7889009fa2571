// The shipped start and front-end scene files, loaded with the real scene loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "assets/gen/GameArt.h"
#include "frontend/FrontendModule.h"
#include "frontend/LoadLevel.h"
#include "frontend/MenuManager.h"
#include "platform/ads/OfflineAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "race/AuthorRun.h"
#include "race/CourseTable.h"
#include "race/RaceVibration.h"
#include "race/TimeTrial.h"
#include "race/TrialRecords.h"

using namespace rw;

namespace {

// Both the scene files and the templates they draw on are looked up below this directory.
const std::filesystem::path kAssets = RINGWAKE_FRONTEND_ASSET_DIR;

// SetUp installs the services and registers the two scenes but loads neither. That leaves each
// test free to write preferences and records first, so that the menu finds them when it starts.
class FrontendSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFrontendTypes(); }
  void SetUp() override {
    // The log outlives a single test, so it is emptied here to keep errors() to this test's own
    // messages.
    LogRecord::instance().clear();
    installAudio(engine);
    installUi(engine);
    installOfflineAds(engine, OfflineAdsSettings{});
    installGameArt(engine);
    scene::setDefaultTemplateDir(kAssets / "templates");
    engine.registerScene(scene::sceneFileEntry(0, "start", kAssets / "scenes/start.json"));
    engine.registerScene(scene::sceneFileEntry(1, "frontend", kAssets / "scenes/frontend.json"));
  }
  // Loads scene 1 and runs one frame so that its components have started before a test touches the
  // menu. Saved state meant to shape the menu has to be written before this call. The checks are
  // EXPECT because gtest's ASSERT macros return without a value and cannot be used in a function
  // that returns a reference.
  MenuManager& loadFrontEnd() {
    EXPECT_TRUE(engine.loadSceneNow("1")) << errors();
    engine.frame(kDt);
    MenuManager* m = engine.findComponent<MenuManager>(true);
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // Joins the logged errors into the failure message, so a scene that does not load says why.
  std::string errors() const {
    std::string s;
    for (auto& e : LogRecord::instance().entries())
      if (e.level == LogLevel::Error) s += e.text + "\n";
    return s;
  }
  static constexpr float kDt = 1.f / 60.f;
  Engine engine;
};

TEST_F(FrontendSceneTest, LevelButtonsCarryTheCourseQuotaAndTheirNumber) {
  MenuManager& m = loadFrontEnd();
  ASSERT_TRUE(m.LevelSelectionpanel);
  ASSERT_EQ(m.LevelSelectionpanel->childCount(), size_t(kCourseCount));
  for (int i = 0; i < kCourseCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    auto* button = m.LevelSelectionpanel->child(size_t(i))->getComponent<UiButton>();
    ASSERT_NE(button, nullptr);
    // The order of the two operations is part of the check: the ring quota is set first, and then
    // the level is selected.
    ASSERT_EQ(button->onClick.size(), 2u);
    EXPECT_EQ(button->onClick[0].op, "LevelRingsSelection");
    // The wanted number goes through OpArg as well, so both sides are compared in the form a
    // binding stores.
    EXPECT_EQ(button->onClick[0].arg.value, OpArg(courseRingQuota(i)).value);
    EXPECT_EQ(button->onClick[1].op, "LevelSelection");
    EXPECT_EQ(button->onClick[1].arg.value, OpArg(i).value);
    EXPECT_EQ(button->onClick[1].target.get(), &m.object());
    EXPECT_EQ(button->interactable, i == 0) << "first run: only level 0 open";
    // The button names the quota it sets.
    Transform* rings = m.LevelSelectionpanel->child(size_t(i))->transform().find("Rings");
    // A missing "Rings" child gives a null label, which the next check reports, instead of a crash
    // here.
    auto* label = rings ? rings->object().getComponent<UiText>() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::to_string(courseRingQuota(i)) + " rings");
  }
}

TEST_F(FrontendSceneTest, TheSceneGivesTheMenuEverythingItUses) {
  MenuManager& m = loadFrontEnd();
  ASSERT_EQ(m.MenuPanel.size(), 8u);
  for (auto& p : m.MenuPanel) EXPECT_TRUE(p);
  std::string shown;
  // One digit for each panel, so a failure shows at a glance which panels are open. At a fresh
  // start that is panel 0 alone.
  for (auto& p : m.MenuPanel) shown += p->activeSelf() ? '1' : '0';
  EXPECT_EQ(shown, "10000000");
  ASSERT_EQ(m.SwitchSprites.size(), 6u);
  // The order matters, because the menu picks its switch pictures by position, through indexes
  // such as MusicOnImage and TiltOffImage.
  const char* switchImages[] = {"icon_sound_on",  "icon_sound_off", "icon_music_on",
                                "icon_music_off", "icon_tilt_off",  "icon_tilt_on"};
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(m.SwitchSprites[i]);
    EXPECT_EQ(m.SwitchSprites[i]->name(), switchImages[i]) << "image " << i;
  }
  // With nothing saved, the menu has to show music on and tilt off.
  EXPECT_EQ(m.Music1->getComponent<UiImage>()->sprite, m.SwitchSprites[MenuManager::MusicOnImage]);
  EXPECT_EQ(m.ControlButton->getComponent<UiImage>()->sprite,
            m.SwitchSprites[MenuManager::TiltOffImage]);
  // The same ten paints, in the same order, as the race wears.
  ASSERT_EQ(m.Textures.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(m.Textures[size_t(i)]->name(), "paint" + std::to_string(i));
  ASSERT_EQ(m.JetSkiPart.size(), 2u);
  for (auto& part : m.JetSkiPart) EXPECT_NE(part->getComponent<MeshRenderer>(), nullptr);
  auto* music = m.Music->getComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->clip);
  EXPECT_EQ(music->clip->name(), "menu_music");
  EXPECT_TRUE(music->loop);
  EXPECT_NE(m.ButtonClick->getComponent<AudioSource>(), nullptr);
  ASSERT_TRUE(m.Button);
  EXPECT_EQ(m.Button->name(), "Button");
  // rfind with position 0 can match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(m.StoreAddress.rfind("https://", 0), 0u);
  EXPECT_TRUE(isOpenableAddress(m.StoreAddress));
}

TEST_F(FrontendSceneTest, TheGarageCraftWearsTheChosenPaintOnBothParts) {
  MenuManager& m = loadFrontEnd();
  m.GarageClick();
  // Nothing is saved, so the choice starts at paint 0 and three steps to the right reach paint 3.
  for (int step = 0; step < 3; ++step) m.RightTextureClick();
  for (auto& part : m.JetSkiPart) {
    auto* renderer = part->getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->material().mainTexture, m.Textures[3]) << part->path();
  }
  EXPECT_TRUE(m.JetSki->activeInHierarchy());
}

// The garage craft and its turntable are drawn only while the garage is open: however the
// garage closes, the main menu (or the level selection) shows no craft behind it, as at a
// fresh start, and the garage shows it again when it opens again.
TEST_F(FrontendSceneTest, TheGarageCraftGoesWithTheGarage) {
  MenuManager& m = loadFrontEnd();
  EXPECT_FALSE(m.JetSki->activeInHierarchy()) << "a fresh start shows no garage craft";
  // Each entry closes the garage in a different way. The lambdas hold the menu and the engine by
  // reference, so they run against the same scene on every pass.
  const std::pair<const char*, std::function<void()>> closings[] = {
      {"Back", [&] { m.BackClick(); }},
      {"Escape",
       [&] {
         // The key is held for one frame so that the menu can see it, then released so that it is
         // not still down when the garage opens on the next pass.
         engine.input().feedKey(Key::Escape, true);
         engine.frame(kDt);
         engine.input().feedKey(Key::Escape, false);
       }},
      {"Next", [&] { m.NextGarageClick(); }}};
  for (const auto& [how, close] : closings) {
    SCOPED_TRACE(how);
    m.GarageClick();
    engine.frame(kDt);
    EXPECT_TRUE(m.JetSki->activeInHierarchy());
    close();
    engine.frame(kDt);
    // Panel 1 is the garage. Its own flag is checked as well as the craft, so a craft hidden while
    // the panel stays open would still fail.
    EXPECT_FALSE(m.MenuPanel[1]->activeSelf());
    EXPECT_FALSE(m.JetSki->activeInHierarchy());
    // Next leads on to the level selection, so this press returns to the main menu before the next
    // pass opens the garage again.
    m.BackClick();
    engine.frame(kDt);
  }
}

TEST_F(FrontendSceneTest, LevelsNotReachedShowTheirPadlock) {
  // Three completed levels open levels 0 to 3, so the padlocks begin at level 4. The value is
  // saved before the scene loads, because the menu has yet to read it.
  engine.prefs().setInt("LevelsCompleted", 3);
  MenuManager& m = loadFrontEnd();
  // The level panel has to be open first: activeInHierarchy is false for anything under a closed
  // panel, and the padlocks expected below would seem to be missing.
  m.MissionsClick();
  engine.frame(kDt);
  for (int i = 0; i < kCourseCount; ++i) {
    Transform* lock = m.LevelSelectionpanel->child(size_t(i))->transform().find("Lock");
    ASSERT_NE(lock, nullptr) << "level " << i;
    EXPECT_EQ(lock->object().activeInHierarchy(), i > 3) << "level " << i;
  }
}

// The records of three courses: level 0 at the wake time, level 2 at silver, and level 5,
// which the saved progress has not reached. Under each open button, the next medal to race
// for: every medal won on level 0, gold on level 2, bronze on the open courses not raced.
TEST_F(FrontendSceneTest, LevelsShowTheBestTimeAndMedalOfEachOpenCourseRaced) {
  engine.prefs().setInt("LevelsCompleted", 3);
  TrialRecords records;
  // A time equal to the wake limit still earns that medal, so this record sits exactly on the
  // boundary.
  records.offer(0, {toHundredths(courseMedalTimes(0).wake), {}});
  // One hundredth of a second inside the silver limit.
  records.offer(2, {toHundredths(courseMedalTimes(2).silver - 0.01f), {}});
  records.offer(5, {toHundredths(courseMedalTimes(5).bronze), {}});
  // The menu reads the records from the engine's saves, so they are written before the scene
  // loads.
  records.save(engine.saves());
  MenuManager& m = loadFrontEnd();
  m.MissionsClick();
  engine.frame(kDt);
  // Formats a time with two decimals, as the buttons show it: 61.5 becomes "61.50".
  const auto seconds = [](float s) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", s);
    return std::string(text);
  };
  // A level not listed here must hide both its best time and its medal. Level 5 is left out
  // although it has a record, because it is not open yet.
  const std::map<int, std::pair<std::string, std::string>> shown = {
      {0, {seconds(courseMedalTimes(0).wake), "medal_wake"}},
      {2, {seconds(courseMedalTimes(2).silver - 0.01f), "medal_silver"}}};
  // Levels 0 to 3 are open, so these four show a next target and the later ones show none. Levels
  // 1 and 3 have no record and start from bronze.
  const std::map<int, std::pair<std::string, std::string>> nextTargets = {
      {0, {"All medals", "medal_wake"}},
      {1, {"Bronze " + seconds(courseMedalTimes(1).bronze), "medal_bronze"}},
      {2, {"Gold " + seconds(courseMedalTimes(2).gold), "medal_gold"}},
      {3, {"Bronze " + seconds(courseMedalTimes(3).bronze), "medal_bronze"}}};
  for (int i = 0; i < kCourseCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    Transform& button = m.LevelSelectionpanel->child(size_t(i))->transform();
    SceneObject& best = button.find("Best")->object();
    SceneObject& medal = button.find("Medal")->object();
    const auto it = shown.find(i);
    EXPECT_EQ(best.activeInHierarchy(), it != shown.end());
    EXPECT_EQ(medal.activeInHierarchy(), it != shown.end());
    SceneObject& next = button.find("NextMedal")->object();
    SceneObject& nextMark = button.find("NextMark")->object();
    const auto target = nextTargets.find(i);
    EXPECT_EQ(next.activeInHierarchy(), target != nextTargets.end());
    EXPECT_EQ(nextMark.activeInHierarchy(), target != nextTargets.end());
    if (target != nextTargets.end()) {
      EXPECT_EQ(next.getComponent<UiText>()->text, target->second.first);
      EXPECT_EQ(nextMark.getComponent<UiImage>()->sprite->name(), target->second.second);
      // Under the best time; in its place on a course not finished yet.
      const float nextY = next.getComponent<UiRect>()->offset.y;
      const float bestY = best.getComponent<UiRect>()->offset.y;
      // A smaller y is lower on the screen. With a best time shown the target sits below it, and
      // without one the target takes the same height, leaving no gap.
      if (it == shown.end()) {
        EXPECT_EQ(nextY, bestY);
      } else {
        EXPECT_LT(nextY, bestY);
      }
    }
    // Where nothing is shown there is no text or medal to compare.
    if (it == shown.end()) continue;
    EXPECT_EQ(best.getComponent<UiText>()->text, it->second.first);
    EXPECT_EQ(medal.getComponent<UiImage>()->sprite->name(), it->second.second);
  }
}

// "Race the author": the switch shows on each open course whose best is gold or the wake
// medal, and on no other; a press turns that course's choice over (saved, the picture lit
// or dim, the menu's click) and leaves every other course's as it was.
TEST_F(FrontendSceneTest, TheAuthorSwitchShowsOnceGoldIsWonAndTurnsTheCoursesChoice) {
  engine.prefs().setInt("LevelsCompleted", 3);
  TrialRecords records;
  records.offer(0, {toHundredths(courseMedalTimes(0).wake), {}});
  // A time equal to the gold limit counts as gold, while the next record, one hundredth slower,
  // falls short and must not bring up the switch.
  records.offer(1, {toHundredths(courseMedalTimes(1).gold), {}});
  records.offer(2, {toHundredths(courseMedalTimes(2).gold + 0.01f), {}});
  records.offer(5, {toHundredths(courseMedalTimes(5).wake), {}});  // not reached yet
  records.save(engine.saves());
  // Level 1 starts with its choice already on. This checks that a saved choice shows as the lit
  // picture, and later that pressing the switch on level 0 leaves it alone.
  engine.prefs().setInt(prefkeys::raceAuthor(1), 1);
  MenuManager& m = loadFrontEnd();
  m.MissionsClick();
  engine.frame(kDt);
  const std::map<int, std::string> offered = {{0, "icon_ghost_off"}, {1, "icon_ghost_on"}};
  for (int i = 0; i < kCourseCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    SceneObject& author =
        m.LevelSelectionpanel->child(size_t(i))->transform().find("Author")->object();
    const auto it = offered.find(i);
    ASSERT_EQ(author.activeInHierarchy(), it != offered.end());
    if (it != offered.end()) {
      EXPECT_EQ(author.getComponent<UiImage>()->sprite->name(), it->second);
    }
  }
  SceneObject& first = m.LevelSelectionpanel->child(0)->transform().find("Author")->object();
  auto& audio = *engine.subsystem<AudioSystem>();
  // Throws away the sounds recorded so far, so that the count below covers the press alone.
  audio.takeCalls();
  // The bindings sit on a child named "Press", not on the object that carries the picture. They
  // are invoked directly, and a frame follows so that the menu can react before the checks.
  const auto press = [&] {
    for (const UiBinding& b :
         first.transform().find("Press")->object().getComponent<UiButton>()->onClick)
      b.invoke();
    engine.frame(kDt);
  };
  press();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::raceAuthor(0)), 1);
  EXPECT_EQ(first.getComponent<UiImage>()->sprite->name(), "icon_ghost_on");
  const std::vector<AudioCall> calls = audio.takeCalls();
  // Exactly one sound: the button's click must not be doubled.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].clip, "Button");
  EXPECT_EQ(engine.prefs().getInt(prefkeys::raceAuthor(1)), 1) << "another course's choice";
  // The second press has to undo the first, in the saved value as well as in the picture.
  press();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::raceAuthor(0)), 0);
  EXPECT_EQ(first.getComponent<UiImage>()->sprite->name(), "icon_ghost_off");
}

TEST_F(FrontendSceneTest, GhostSwitchTurnsTheSavedGhostSettingAndShowsIt) {
  MenuManager& m = loadFrontEnd();
  m.SettingsClick();
  m.settingPanel();
  engine.frame(kDt);
  SceneObject* button = engine.findObject("GhostSwitch");
  ASSERT_NE(button, nullptr);
  auto* picture = button->getComponent<UiImage>();
  // The saved key says that the ghost is off, so with nothing saved it reads as 0 and the switch
  // shows on.
  EXPECT_EQ(picture->sprite->name(), "icon_ghost_on");
  auto& audio = *engine.subsystem<AudioSystem>();
  audio.takeCalls();
  // No frame is run after the bindings, so the setting and the picture must both have changed by
  // the time they return.
  const auto click = [&] {
    for (const UiBinding& b : button->getComponent<UiButton>()->onClick) b.invoke();
  };
  click();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::GhostOff), 1);
  EXPECT_EQ(picture->sprite->name(), "icon_ghost_off");
  const std::vector<AudioCall> calls = audio.takeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].clip, "Button");
  click();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::GhostOff), 0);
  EXPECT_EQ(picture->sprite->name(), "icon_ghost_on");
}

// The vibration switch turns the saved setting where the platform can buzz (a phone's page,
// the headless runs standing in for it); on a computer it is greyed and takes no press.
TEST_F(FrontendSceneTest, VibrationSwitchTurnsItsSettingWhereThePlatformCanBuzz) {
  // The phone comes first because the app services put in for the computer stay in the engine
  // afterwards.
  for (bool canBuzz : {true, false}) {
    SCOPED_TRACE(canBuzz ? "a phone" : "a computer");
    // Differs from the headless services in this one answer, so any change in the second pass
    // comes from canVibrate.
    struct Computer : AppServicesHeadless {
      bool canVibrate() const override { return false; }
    };
    if (!canBuzz) engine.setApp(std::make_unique<Computer>());
    // The phone's pass leaves the setting at 1. It is put back to 0 so that the "off" picture on
    // the computer comes from the platform and not from the saved value.
    engine.prefs().setInt(prefkeys::VibrateOff, 0);
    MenuManager& m = loadFrontEnd();
    m.SettingsClick();
    m.musicPanel();
    engine.frame(kDt);
    SceneObject* button = engine.findObject("VibrationSwitch");
    ASSERT_NE(button, nullptr);
    auto* picture = button->getComponent<UiImage>();
    EXPECT_EQ(button->getComponent<UiButton>()->interactable, canBuzz);
    EXPECT_EQ(picture->sprite->name(), canBuzz ? "icon_vibrate_on" : "icon_vibrate_off");
    // This goes straight to the bindings, not through a pointer event, so on a computer the
    // setting has to stay at 0 even when the operation is called.
    for (const UiBinding& b : button->getComponent<UiButton>()->onClick) b.invoke();
    EXPECT_EQ(engine.prefs().getInt(prefkeys::VibrateOff), canBuzz ? 1 : 0);
    // On the phone the press brought this picture; on the computer it was there from the start.
    EXPECT_EQ(picture->sprite->name(), "icon_vibrate_off");
  }
}

// Settings never open on an empty page: the first tab comes up with them, and the tab
// shown is the one marked.
TEST_F(FrontendSceneTest, SettingsOpenOnTheirFirstTabWithTheOpenTabMarked) {
  loadFrontEnd();
  // Looks the object up by name on each call, so no pointer is kept from one step to the next.
  auto object = [&](const std::string& name) {
    SceneObject* o = engine.findObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  };
  auto look = [&](const std::string& button) {
    return object(button)->getComponent<UiImage>()->sprite->name();
  };
  auto click = [&](const std::string& button) {
    // Sends a click through the UI's own event path, unlike the tests that invoke bindings
    // directly, so the button has to accept it.
    uiPointerEvent(engine, *object(button), PointerEventKind::Click);
    engine.frame(kDt);
    engine.frame(kDt);
  };
  // The first visit ends on the sound tab, so the second shows that the settings go back to their
  // first tab instead of keeping the last one used.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    click("Settings");
    EXPECT_TRUE(object("SettingsPanel")->activeSelf());
    EXPECT_TRUE(object("ControlsTab")->activeSelf());
    EXPECT_FALSE(object("SoundTab")->activeSelf());
    EXPECT_EQ(look("ControlsTabButton"), "ui_tab_active");
    EXPECT_EQ(look("SoundTabButton"), "ui_tab");
    click("SoundTabButton");
    EXPECT_TRUE(object("SoundTab")->activeSelf());
    EXPECT_FALSE(object("ControlsTab")->activeSelf());
    EXPECT_EQ(look("ControlsTabButton"), "ui_tab");
    EXPECT_EQ(look("SoundTabButton"), "ui_tab_active");
    // Back to the menu; the next visit opens on the first tab again.
    Transform* back = object("SettingsPanel")->transform().find("Back");
    // Searched for under the settings panel, so a "Back" on some other panel cannot be picked by
    // mistake.
    ASSERT_NE(back, nullptr);
    uiPointerEvent(engine, back->object(), PointerEventKind::Click);
    engine.frame(kDt);
    EXPECT_FALSE(object("SettingsPanel")->activeSelf());
  }
}

TEST_F(FrontendSceneTest, TheStartSceneBringsTheAdManagerAndGoesOnToTheFrontEnd) {
  ASSERT_TRUE(engine.loadSceneNow("0")) << errors();
  EXPECT_NE(engine.findComponent<LoadLevel>(), nullptr);
  EXPECT_NE(AdsManager::Instance(), nullptr);
  // One frame starts the scene, 60 make up the one-second wait, and one more carries out the load.
  engine.runFrames(62, kDt);
  EXPECT_EQ(engine.activeSceneIndex(), 1) << errors();
  EXPECT_NE(engine.findComponent<MenuManager>(), nullptr);
  EXPECT_NE(AdsManager::Instance(), nullptr) << "the manager outlives the start scene";
}

}  // namespace
