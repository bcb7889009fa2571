/*
 * Plays races frame by frame and checks what the player would meet: hint cards, start lights,
 * clock, rings, finish, dialogs, saved settings and the way to the next scene. A test usually
 * loads a race with startRace, waits out the lights if it needs a running race, then calls the
 * craft, a ring or the gate directly and reads flags, panels, preferences and time scale. Contacts
 * are not left to physics: a hull collider is handed to the trigger method. Level, quota and ring
 * count are statics shared with the race, so when they are set matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/core/AppServices.h"
#include "platform/core/PreferenceStore.h"
#include "platform/input/Input.h"
#include "tests/CaseName.h"
#include "tests/race/RaceFixture.h"

namespace rw::test {
namespace {

using RaceFlow = RaceFixture;

TEST_F(RaceFlow, LevelZeroWaitsForTheLastHintCardBeforeTheLights) {
  startRace(0);
  EXPECT_TRUE(hints[0]->activeSelf());
  // Six seconds are longer than the whole light sequence, so dark lights here prove that the race
  // waits for taps and not for time.
  seconds(6);
  EXPECT_FALSE(lights[0]->activeSelf());
  EXPECT_FALSE(craft->StartGame);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(hints[i]->activeSelf()) << "card " << i;
    tap();
    EXPECT_FALSE(hints[i]->activeSelf()) << "card " << i;
  }
  EXPECT_EQ(craft->HintsInt, 3);
  EXPECT_TRUE(lights[0]->activeSelf());
  EXPECT_FALSE(lights[1]->activeSelf());
  // The lights move on once a second: the second is lit after 1 s, and after 3 s more all four are
  // out and the craft is free.
  seconds(1);
  EXPECT_TRUE(lights[1]->activeSelf());
  seconds(3);
  EXPECT_TRUE(craft->StartGame);
  for (auto* l : lights) EXPECT_FALSE(l->activeSelf());
}

// Space and Enter turn a card as a tap does (a gamepad's A comes in as Space), once per
// press however long the key is held; other keys turn nothing.
TEST_F(RaceFlow, SpaceAndEnterTurnTheHintCardsAsATapDoes) {
  startRace(0);
  // Holds the key for the given number of frames, then runs one with it up, so that the next call
  // counts as a new press.
  auto press = [&](Key key, int heldFrames) {
    engine.input().feedKey(key, true);
    frames(heldFrames);
    engine.input().feedKey(key, false);
    frames(1);
  };
  press(Key::W, 1);
  press(Key::Escape, 1);
  // Escape has opened the quit dialog, which keeps cards from turning; it must be gone before
  // Space is tried.
  craft->QuitNo();
  frames(1);
  EXPECT_EQ(craft->HintsInt, 0) << "W and Escape turn no card";
  press(Key::Space, 30);
  EXPECT_EQ(craft->HintsInt, 1) << "a held key turns one card";
  EXPECT_TRUE(hints[1]->activeSelf());
  press(Key::Return, 1);
  EXPECT_EQ(craft->HintsInt, 2);
  tap();
  EXPECT_EQ(craft->HintsInt, 3);
  EXPECT_TRUE(lights[0]->activeSelf()) << "the last card gone, the lights come on";
}

TEST_F(RaceFlow, ATapOnTheQuitDialogLeavesTheHintCardBeneathIt) {
  startRace(0);
  engine.input().feedKey(Key::Escape, true);
  frames(3);
  engine.input().feedKey(Key::Escape, false);
  ASSERT_TRUE(find("QuitPanel")->activeSelf());
  // The dialog covers the card, so a tap meant for the dialog must not use up a hint the player
  // has not read.
  tap();
  EXPECT_TRUE(hints[0]->activeSelf());
  EXPECT_EQ(craft->HintsInt, 0);
  craft->QuitNo();
  tap();
  EXPECT_EQ(craft->HintsInt, 1) << "with the dialog gone a tap turns the card";
}

TEST_F(RaceFlow, OtherLevelsLightUpAtOnceAndReleaseTheCraftFourSecondsLater) {
  startRace(4);
  for (auto* h : hints) EXPECT_FALSE(h->activeSelf());
  EXPECT_TRUE(lights[0]->activeSelf());
  // Called while the lights are still on, so the speed must stay at zero until the race starts.
  craft->SpeedDown();
  frames(239);  // 4 s at 60 fps, counting the first frame
  EXPECT_FALSE(craft->StartGame);
  EXPECT_EQ(craft->speed, 0.f) << "driving inputs wait for the lights";
  EXPECT_TRUE(lights[3]->activeSelf());
  // startRace ran one frame and the wait above 239, so this is frame 241, the first on which the
  // craft is free. The test is exact to the frame.
  frames(1);
  EXPECT_TRUE(craft->StartGame);
  EXPECT_FALSE(craft->LightsCheck);
}

// The index into the table is the level. The clock stands during the lights, so the bonus can be
// read exactly after the first frame: level 5 gives 60 + 25 = 85.
TEST_F(RaceFlow, TimeBonusByLevel) {
  const float bonus[10] = {0, 5, 7, 10, 15, 25, 35, 40, 50, 60};
  for (int level = 0; level < 10; ++level) {
    startRace(level);
    EXPECT_FLOAT_EQ(craft->TimeLeft, kBaseTime + bonus[level]) << "level " << level;
  }
}

TEST_F(RaceFlow, ClockStandsDuringHintsLightsPauseAndAfterTheFinish) {
  startRace(0);
  seconds(2);
  EXPECT_EQ(craft->TimeLeft, kBaseTime) << "hints";
  for (int i = 0; i < 3; ++i) tap();
  seconds(3.9f);
  EXPECT_FALSE(craft->StartGame);
  EXPECT_EQ(craft->TimeLeft, kBaseTime) << "lights";
  // 3.9 s and 1.1 s make five seconds since the lights came on: four for the lights and about one
  // of racing. The tolerance of 0.05 s below allows for three frames.
  seconds(1.1f);
  ASSERT_TRUE(craft->StartGame);
  EXPECT_NEAR(craft->TimeLeft, kBaseTime - 1, 0.05f);
  craft->Pause();
  const float paused = craft->TimeLeft;
  seconds(2);
  EXPECT_EQ(craft->TimeLeft, paused) << "pause";
  EXPECT_TRUE(panels[1]->activeSelf());
  craft->Resume();
  EXPECT_TRUE(panels[0]->activeSelf());
  seconds(1);
  EXPECT_LT(craft->TimeLeft, paused);
  // Setting the flag by hand stops the clock without the gate, so nothing else of the finish takes
  // part.
  craft->MissionAccomplished = true;
  frames(1);
  const float finished = craft->TimeLeft;
  seconds(1);
  EXPECT_EQ(craft->TimeLeft, finished) << "after the finish";
  // The expected text is made from the value the clock stopped at, so the check does not depend on
  // how many frames ran.
  EXPECT_EQ(clock->text, [&] {
    char t[16];
    std::snprintf(t, sizeof t, "%.2f", finished);
    return std::string(t);
  }());
}

TEST_F(RaceFlow, TimeOutShowsTheFailurePanelOnceWithZeroOnTheClock) {
  startRace(1);
  skipLights();
  // 0.05 s is about three frames and the wait below is twelve, so the race also runs on past the
  // moment of failure.
  craft->TimeLeft = 0.05f;
  // The panel is active as built, so it is hidden first; otherwise finding it active later would
  // prove nothing.
  find("CrossAdsPanel")->setActive(false);
  seconds(0.2f);
  EXPECT_TRUE(craft->GameOver);
  EXPECT_FALSE(craft->GameOverCheck);
  EXPECT_EQ(clock->text, "0.00");
  EXPECT_EQ(engine.timeScale(), 0.f);
  EXPECT_TRUE(panels[2]->activeSelf());
  EXPECT_FALSE(panels[0]->activeSelf());
  EXPECT_TRUE(find("CrossAdsPanel")->activeSelf());
  auto calls = adCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "lumo.show") << "Lumo first, then the banner at the top";
  // Hidden a second time as a trap: another run of the failure step would show the panel again and
  // add ad calls.
  find("CrossAdsPanel")->setActive(false);
  frames(30);
  EXPECT_FALSE(find("CrossAdsPanel")->activeSelf()) << "GameFailed ran once";
  EXPECT_TRUE(adCalls().empty());
}

TEST_F(RaceFlow, RingTouchedBySeveralCollidersCountsOnceWithOneSuccessor) {
  startRace(2);
  frames(1);  // the first ring starts
  HurdleCont* first = rings().at(0);
  first->onTriggerBegin(hull(0));
  // A second collider of the same craft touches the ring in the same frame, before the ring can be
  // removed.
  first->onTriggerBegin(hull(1));
  EXPECT_EQ(HurdleContState::RingsPassed, 1);
  EXPECT_EQ(craft->count, 1);
  frames(1);
  // The passed ring and one successor. Had both touches counted, there would be a third.
  EXPECT_EQ(rings().size(), 2u);
  seconds(0.6f);
  EXPECT_EQ(rings().size(), 1u) << "the passed ring is gone half a second later";
}

TEST_F(RaceFlow, ThreePositionsGiveAtMostFourRings) {
  startRace(3);
  frames(1);
  // Six passes are more than the rings can fill, so the loop ends at the break, once no ring is
  // left to pass. The wait after each pass lets the passed ring disappear.
  for (int pass = 0; pass < 6; ++pass) {
    auto live = rings();
    HurdleCont* ahead = nullptr;
    for (auto* r : live)
      if (r->CheckRings) ahead = r;
    if (!ahead) break;
    ahead->onTriggerBegin(hull(0));
    seconds(0.6f);
  }
  // Four rings are the one in the environment and one for each of the three positions. count stays
  // at 3 because the fourth ring has no position left for a successor.
  EXPECT_EQ(HurdleContState::RingsPassed, 4);
  EXPECT_EQ(craft->count, 3);
  EXPECT_TRUE(rings().empty());
}

TEST_F(RaceFlow, ColliderOutsideThePlayersHierarchyNeitherCountsNorRemoves) {
  startRace(1);
  SceneObject* root = engine.createObject("Other");
  engine.createObject("NotPlayer", root);
  // The collider hangs as deep as HullFront does under Hull, Boat and Player, so depth alone must
  // not make it count.
  SceneObject* c = engine.createObject("Col", engine.createObject("Mid", root->child(0)));
  auto* col = c->addComponent<BoxCollider>();
  rings().at(0)->onTriggerBegin(*col);
  seconds(1);
  EXPECT_EQ(HurdleContState::RingsPassed, 0);
  EXPECT_EQ(rings().size(), 1u);
}

// Rings passed against a quota of 5, and whether touching the gate then wins: 4 fails, 5 and 6
// win.
struct QuotaCase {
  int passed;
  bool wins;
};
class Quota : public RaceFixture, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(Quota, IsALowerBound) {
  startRace(5, 5);
  skipLights();
  // Set after the race has started, because the gate of a new race zeroes the count.
  HurdleContState::RingsPassed = GetParam().passed;
  gate()->onTriggerBegin(hull(0));
  EXPECT_EQ(craft->MissionAccomplished, GetParam().wins);
  EXPECT_EQ(craft->GameOver, !GetParam().wins);
  EXPECT_EQ(gate()->MissionCompleteCheck, GetParam().wins);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Quota, ::testing::Values(QuotaCase{4, false}, QuotaCase{5, true}, QuotaCase{6, true}),
    [](const auto& info) { return "Passed" + std::to_string(info.param.passed); });

// The value after is the larger of the one before and the raced level plus one, with the level
// first brought into 0 to 9. Level 2 with 6 saved stays at 6; level 10 is raced as 9 and gives 10.
struct UnlockCase {
  int level;
  int before;
  int after;
};
class Unlock : public RaceFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, LevelsCompletedOnlyRises) {
  engine.prefs().setInt(prefkeys::LevelsCompleted, GetParam().before);
  startRace(GetParam().level);
  // The quota is 0 here, so touching the gate wins without a ring passed.
  gate()->onTriggerBegin(hull(0));
  EXPECT_EQ(engine.prefs().getInt(prefkeys::LevelsCompleted), GetParam().after);
}
INSTANTIATE_TEST_SUITE_P(Cases, Unlock,
                         ::testing::Values(UnlockCase{2, 6, 6}, UnlockCase{6, 6, 7},
                                           UnlockCase{9, 9, 10}, UnlockCase{0, 0, 1},
                                           // a level out of range is raced, and counted, as
                                           // the nearest course
                                           UnlockCase{10, 9, 10}, UnlockCase{INT32_MAX, 9, 10},
                                           UnlockCase{-1, 0, 1}),
                         [](const auto& info) { return "Level" + caseName(info.param.level); });

TEST_F(RaceFlow, ALevelBelowZeroIsRacedAsLevelZeroHintsAndAll) {
  startRace(-1);
  EXPECT_TRUE(hints[0]->activeSelf());
  EXPECT_FALSE(lights[0]->activeSelf()) << "the lights wait for the hint cards";
  // skipLights taps only when CurrentLevel is exactly 0, so this test, started with -1, taps the
  // cards itself.
  for (int i = 0; i < layout.hints; ++i) tap();
  EXPECT_FALSE(hints[layout.hints - 1]->activeSelf());
  EXPECT_TRUE(lights[0]->activeSelf());
  // Counting on from -1 would give 0; the expected 1 shows that the step starts from the level
  // raced.
  craft->NextLevel();
  EXPECT_EQ(MenuManagerState::CurrentLevel, 1) << "the level after the one raced";
}

TEST_F(RaceFlow, TheRaceReadsItsLevelOnceAndEveryPartGoesByIt) {
  // Empties the log record first, so that the count below covers this race alone.
  LogRecord::instance().takeNew();
  startRace(12);
  frames(3);
  EXPECT_EQ(craft->course().level(), 9);
  int warnings = 0;
  for (auto& e : LogRecord::instance().takeNew())
    warnings += e.text == "Race: level 12 does not exist; racing level 9 instead";
  EXPECT_EQ(warnings, 1);
  // The level selection changes under the running race: the race stays on its course.
  MenuManagerState::CurrentLevel = 0;
  seconds(4.1f);
  EXPECT_TRUE(craft->StartGame) << "the first course's hint cards do not come back";
  EXPECT_FALSE(hints[0]->activeSelf());
  gate()->onTriggerBegin(hull(0));
  EXPECT_EQ(engine.prefs().getInt(prefkeys::LevelsCompleted), 10) << "the last course unlocked";
  craft->LevelCompleted();
  EXPECT_FALSE(nextButton->activeSelf()) << "no next level after the last course";
  // CurrentLevel is 0 by now, so going by it would open level 1. Reaching the start scene shows
  // that the craft goes by its own course, 9.
  craft->NextLevel();
  frames(2);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::Start);
}

// The quit dialog over the race, with what was on screen before it or came up beneath it.
using RaceStep = void (*)(JetSkiControls&);
// A null step is skipped. The last two fields are what must hold once the dialog is answered with
// No: the time scale and the index of the panel on screen.
struct UnderDialogCase {
  const char* label;
  RaceStep before;   // before Escape
  RaceStep beneath;  // while the dialog is up
  float timeScaleAfterNo;
  size_t panelAfterNo;
};
// The craft exists only once a scene is loaded, long after the cases are made, so a case names a
// function that takes the craft.
void completeLevel(JetSkiControls& c) { c.LevelCompleted(); }
void pauseRace(JetSkiControls& c) { c.Pause(); }
void failRace(JetSkiControls& c) { c.GameFailed(); }
class UnderDialog : public RaceFixture, public ::testing::WithParamInterface<UnderDialogCase> {};

TEST_P(UnderDialog, QuitNoHandsBackTheRaceAsItWas) {
  const UnderDialogCase& c = GetParam();
  startRace(1);
  skipLights();
  if (c.before) c.before(*craft);
  engine.input().feedKey(Key::Escape, true);
  frames(1);
  engine.input().feedKey(Key::Escape, false);
  frames(2);
  ASSERT_TRUE(find("QuitPanel")->activeSelf());
  ASSERT_EQ(engine.timeScale(), 0.f);
  if (c.beneath) c.beneath(*craft);
  EXPECT_EQ(engine.timeScale(), 0.f) << "the dialog holds time still whatever opens beneath it";
  // Answering No cannot simply set time running: a race paused or failed beneath the dialog must
  // stay at 0, while a racing or completed one goes back to 1.
  craft->QuitNo();
  frames(1);
  EXPECT_FALSE(find("QuitPanel")->activeSelf());
  EXPECT_EQ(engine.timeScale(), c.timeScaleAfterNo);
  EXPECT_TRUE(panels[c.panelAfterNo]->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(
    Cases, UnderDialog,
    ::testing::Values(UnderDialogCase{"Racing", nullptr, nullptr, 1.f, 0},
                      UnderDialogCase{"Completed", completeLevel, nullptr, 1.f, 3},
                      UnderDialogCase{"PausedBeneath", nullptr, pauseRace, 0.f, 1},
                      UnderDialogCase{"FailedBeneath", nullptr, failRace, 0.f, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RaceFlow, FinishSlowsFrom8To0InFourSecondsWhileTheCameraFliesToCamPos1) {
  startRace(1);
  skipLights();
  gate()->onTriggerBegin(hull(0));
  EXPECT_EQ(craft->speed, MissionComplete::kFinishSpeed);
  Transform& cam = find("MainCamera")->transform();
  const Vec3 view = find("CamPos1")->transform().position();
  float gap = Vec3::distance(cam.position(), view);
  for (int s = 1; s <= 3; ++s) {
    seconds(1);
    // The speed falls by 2 each second: 6, 4, then 2. The tolerance is about one and a half frames
    // of slowing.
    EXPECT_NEAR(craft->speed, 8.f - 2.f * s, 0.05f) << s << " s";
    const float now = Vec3::distance(cam.position(), view);
    EXPECT_LT(now, gap);
    gap = now;
  }
  EXPECT_FALSE(find("MainCamera")->getComponent<SmoothFollow>()->enabled());
  // Brings the total to 4.05 s, just past the four seconds the craft needs to stop.
  seconds(1.05f);
  EXPECT_EQ(craft->speed, 0.f);
  EXPECT_FALSE(gate()->MissionCompleteCheck) << "the gate re-arms once the craft stops";
  // The position is compared exactly a second later, so even a slow drift of the camera would
  // fail.
  const Vec3 rest = cam.position();
  seconds(1);
  EXPECT_EQ(cam.position(), rest);
  EXPECT_TRUE(panels[3]->activeSelf()) << "the level-complete panel 2 s after the finish";
  EXPECT_EQ(engine.timeScale(), 1.f);
}

TEST_F(RaceFlow, RestartAndNextLevelKeepTheQuota) {
  startRace(3, 7);
  // A count other than zero, so that the zero after the restart can only come from the new race.
  HurdleContState::RingsPassed = 5;
  craft->Restart();
  frames(2);
  EXPECT_EQ(MenuManagerState::CurrentLevel, 3);
  EXPECT_EQ(MenuManagerState::CurrentRings, 7);
  EXPECT_EQ(HurdleContState::RingsPassed, 0) << "the finish gate of the new race zeroes the count";
  // The restart built a new scene, so the craft is looked up afresh.
  engine.findComponent<JetSkiControls>()->NextLevel();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::NextMission), 1);
  frames(2);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::Race);
  EXPECT_EQ(MenuManagerState::CurrentLevel, 4);
  EXPECT_EQ(MenuManagerState::CurrentRings, 7);
}

TEST_F(RaceFlow, AfterTheLastLevelNextIsHiddenAndNextLevelGoesToTheLevelSelection) {
  startRace(9, 3);
  craft->LevelCompleted();
  EXPECT_TRUE(panels[3]->activeSelf());
  EXPECT_FALSE(nextButton->activeSelf());
  EXPECT_TRUE(find("Menu")->activeSelf());
  // The level stays at 9 instead of moving to a tenth that does not exist, yet NextMission is
  // still set to 1 for the start scene.
  craft->NextLevel();
  frames(2);
  EXPECT_EQ(MenuManagerState::CurrentLevel, 9);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::Start);
  EXPECT_EQ(engine.prefs().getInt(prefkeys::NextMission), 1);
}

TEST_F(RaceFlow, OnEarlierLevelsTheNextButtonStays) {
  // Level 8 is the last one with a successor, the edge case beside level 9 above.
  startRace(8);
  craft->LevelCompleted();
  EXPECT_TRUE(nextButton->activeSelf());
}

TEST_F(RaceFlow, SavedPaintOutOfRangeFallsBackToPaintZero) {
  // With three paints the valid indexes are 0 to 2. A saved 42 falls back to paint 0, not to the
  // nearest, paint 2.
  engine.prefs().setInt(prefkeys::SelectedTexture, 42);
  startRace(1);
  for (auto& part : craft->JetSkiPart)
    EXPECT_EQ(part->getComponent<MeshRenderer>()->material().mainTexture, paints[0]);
  // The race is loaded again so that the new setting is applied.
  engine.prefs().setInt(prefkeys::SelectedTexture, 2);
  startRace(1);
  EXPECT_EQ(craft->JetSkiPart[1]->getComponent<MeshRenderer>()->material().mainTexture, paints[2]);
}

TEST_F(RaceFlow, TiltSettingHidesTheTurnButtonsAndSoundSettingsMute) {
  engine.prefs().setInt(prefkeys::TiltCont, 1);
  // The value 1 silences the music. The click sound's setting is left alone, so that source stays
  // audible.
  engine.prefs().setInt(prefkeys::IsMusic, 1);
  startRace(1);
  EXPECT_FALSE(find("TurnLeft")->activeSelf());
  EXPECT_FALSE(find("TurnRight")->activeSelf());
  EXPECT_TRUE(find("Music")->getComponent<AudioSource>()->mute);
  EXPECT_FALSE(find("ButtonClick")->getComponent<AudioSource>()->mute);
  craft->ControlTransfer();
  EXPECT_FALSE(find("TurnLeft")->activeSelf()) << "the switch does not change their visibility";
}

TEST_F(RaceFlow, QuitYesHandsOverToTheExitAdOrQuitsWithoutANetwork) {
  startRace(1);
  craft->QuitYes();
  EXPECT_FALSE(engine.app().quitRequested());
  EXPECT_FALSE(adCalls().empty());
  auto* app = dynamic_cast<AppServicesHeadless*>(&engine.app());
  ASSERT_NE(app, nullptr);
  // With no network there is no exit ad to wait for, so the same call now asks the app to quit.
  app->setNetworkReachable(false);
  craft->QuitYes();
  EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(RaceFlow, WithoutAnAdManagerTheRaceWarnsOnceAndGoesOn) {
  engine.destroy(find("Ads"));
  frames(1);
  LogRecord::instance().takeNew();
  startRace(1);
  craft->Pause();
  craft->Resume();
  craft->QuitNo();
  EXPECT_TRUE(panels[0]->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1.f);
  int warnings = 0;
  for (auto& e : LogRecord::instance().takeNew())
    warnings += e.level == LogLevel::Warning &&
                e.text == "No AdsManager in the game: the ad call is skipped";
  EXPECT_EQ(warnings, 1);
  craft->QuitYes();
  EXPECT_TRUE(engine.app().quitRequested()) << "no exit ad to hand over to: it quits at once";
}

TEST_F(RaceFlow, MainMenuShowsLoadingAndReturnsToTheStartScene) {
  startRace(2);
  craft->Pause();
  EXPECT_EQ(engine.timeScale(), 0.f);
  craft->MainMenu();
  EXPECT_TRUE(panels[5]->activeSelf());
  // Pause had stopped time; unless it runs again, the start scene would open frozen.
  EXPECT_EQ(engine.timeScale(), 1.f);
  frames(1);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::Start);
}

class ShortScene : public RaceFixture, public ::testing::WithParamInterface<RaceLayout> {};

TEST_P(ShortScene, RaceRunsWithFewerHintsLightsOrPanels) {
  layout = GetParam();
  startRace(0);
  // One tap more than the longest hint list here needs, so a tap with no card left is covered too.
  for (int i = 0; i < 4; ++i) tap();
  seconds(4.1f);
  EXPECT_TRUE(craft->StartGame);
  craft->Pause();
  craft->Resume();
  // Less than one frame of time, so the race fails almost at once, even where the failure panel is
  // not in the list.
  craft->TimeLeft = 0.01f;
  frames(3);
  EXPECT_TRUE(craft->GameOver);
  craft->LevelCompleted();
  craft->MainMenu();
  frames(1);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::Start);
}
INSTANTIATE_TEST_SUITE_P(Cases, ShortScene,
                         ::testing::Values(RaceLayout{2, 3, 4, 3}, RaceLayout{6, 0, 4, 3},
                                           RaceLayout{6, 1, 1, 3}, RaceLayout{0, 0, 0, 0}),
                         [](const auto& info) {
                           const RaceLayout& l = info.param;
                           return "Panels" + std::to_string(l.panels) + "Hints" +
                                  std::to_string(l.hints) + "Lights" + std::to_string(l.lights) +
                                  "Rings" + std::to_string(l.ringPositions);
                         });

}  // namespace
}  // namespace rw::test
