// The race's sound effects: the hum follows the craft's speed, each race moment has its
// clip, and the sound and music switches silence what they stand for, in a scene built
// here and in the race scene as the game loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "race/CraftImpact.h"
#include "race/JetSkiControls.h"
#include "race/RaceModule.h"
#include "race/RaceSounds.h"

namespace rw::test {
namespace {

// Drives a sound component frame by frame and reads back what the audio system recorded, rather
// than listening to anything. The first fixture builds a small scene, and its tests write the
// craft's state by hand, run a frame, then compare source settings or the clip names drained from
// the call log. Since draining empties that log, each check sees what was played after the one
// before it. The parameterised test loads the whole race scene instead, with the two switches
// saved beforehand, and checks which sources are muted.
constexpr float kDt = 1.f / 60.f;

class RaceSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRaceTypes(); }
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    // The ring count is static and outlives a test, so a count left by an earlier one has to be
    // cleared before the first frame.
    HurdleContState::RingsPassed = 0;
    installAudio(engine);
    SceneObject* boat = engine.createObject("Boat");
    // The craft only carries the race's state here; the test plays the race flow's part.
    craft = boat->addComponent<JetSkiControls>();
    // Disabled, the craft leaves alone the speed, clock and flags that the tests write into it.
    craft->setEnabled(false);
    for (int i = 0; i < 4; ++i) {
      SceneObject* light = engine.createObject("Light" + std::to_string(i));
      // The lights start dark so that a test switching one on makes a change to be heard.
      light->setActive(false);
      craft->Lights.push_back(light);
    }
    SceneObject* hum = engine.createObject("Engine");
    humSource = hum->addComponent<AudioSource>();
    SceneObject* click = engine.createObject("ButtonClick");
    clickSource = click->addComponent<AudioSource>();
    SceneObject* effects = engine.createObject("RaceSounds");
    effectsSource = effects->addComponent<AudioSource>();
    sounds = effects->addComponent<RaceSounds>();
    sounds->controls = craft;
    sounds->engineSource = humSource;
    sounds->effectsSource = effectsSource;
    sounds->clickSource = clickSource;
    // The clips carry just a name, and those names are what effectsHeard() returns for comparison.
    sounds->engineLoop = clip("engine_loop");
    sounds->ringChime = clip("ring_chime");
    sounds->lightBeep = clip("light_beep");
    sounds->goBeep = clip("go_beep");
    sounds->finishFanfare = clip("finish_fanfare");
    sounds->failJingle = clip("fail_jingle");
    sounds->clockTick = clip("clock_tick");
    sounds->hullThump = clip("hull_thump");
    impact = boat->addComponent<CraftImpact>();
    impact->controls = craft;
    sounds->impacts = impact;
    // One frame lets the components start, and draining the log afterwards keeps the calls made
    // during setup out of the first test's results.
    engine.frame(kDt);
    AudioSystem::current()->takeCalls();
  }
  static std::shared_ptr<AudioClip> clip(const std::string& name) {
    return std::make_shared<AudioClip>(name);
  }
  // The clips of the one-shots heard since the last call.
  std::vector<std::string> effectsHeard() {
    // Taking the calls empties the whole log, so calls from other sources, such as the hum's, are
    // dropped here as well as filtered out.
    std::vector<std::string> out;
    for (const AudioCall& c : AudioSystem::current()->takeCalls())
      if (c.call == "playOneShot" && c.source == "/RaceSounds") out.push_back(c.clip);
    return out;
  }

  // Each test gets a fresh fixture and so a fresh engine; the pointers below refer to components
  // on that engine's objects.
  Engine engine;
  JetSkiControls* craft = nullptr;
  RaceSounds* sounds = nullptr;
  CraftImpact* impact = nullptr;
  AudioSource* humSource = nullptr;
  AudioSource* clickSource = nullptr;
  AudioSource* effectsSource = nullptr;
};

TEST_F(RaceSoundsTest, HumStartsLoopingAtIdlePitchAndRisesWithSpeedEitherWay) {
  EXPECT_TRUE(humSource->loop);
  EXPECT_EQ(humSource->clip, sounds->engineLoop);
  struct Case {
    float speed, pitch;
  };
  // The expected pitches lie on 0.7 + 0.04 times the speed without its sign: 12.5 gives 0.7 + 0.5
  // = 1.2, and -10 gives 0.7 + 0.4 = 1.1.
  const Case cases[] = {{0, 0.7f}, {5, 0.9f}, {12.5f, 1.2f}, {25, 1.7f}, {-10, 1.1f}};
  float previous = 0;
  for (const Case& c : cases) {
    craft->speed = c.speed;
    engine.frame(kDt);
    EXPECT_NEAR(humSource->pitch, c.pitch, 1e-4f) << "speed " << c.speed;
    // The rising check skips the reverse case, where the pitch rightly drops from 1.7 at speed 25
    // to 1.1 at -10.
    if (c.speed > 0) {
      EXPECT_GT(humSource->pitch, previous) << "speed " << c.speed;
    }
    previous = humSource->pitch;
  }
}

TEST_F(RaceSoundsTest, EachRaceMomentPlaysItsClipOnce) {
  craft->Lights[0]->setActive(true);
  engine.frame(kDt);
  craft->Lights[1]->setActive(true);
  engine.frame(kDt);
  // A further frame with nothing changed shows that a light which stays on does not beep again.
  engine.frame(kDt);
  EXPECT_EQ(effectsHeard(), (std::vector<std::string>{"light_beep", "light_beep"}));
  // The lights go out in the same frame as the start, and the single go_beep expected shows that
  // switching them off makes no sound.
  for (auto& light : craft->Lights) light->setActive(false);
  craft->StartGame = true;
  engine.frame(kDt);
  engine.frame(kDt);
  EXPECT_EQ(effectsHeard(), std::vector<std::string>{"go_beep"});
  // The count rises by one in each of two frames, giving two chimes; the third frame, with the
  // count still at 2, must add none.
  HurdleContState::RingsPassed = 1;
  engine.frame(kDt);
  HurdleContState::RingsPassed = 2;
  engine.frame(kDt);
  engine.frame(kDt);
  EXPECT_EQ(effectsHeard(), (std::vector<std::string>{"ring_chime", "ring_chime"}));
  craft->MissionAccomplished = true;
  engine.frame(kDt);
  engine.frame(kDt);
  EXPECT_EQ(effectsHeard(), std::vector<std::string>{"finish_fanfare"});
}

TEST_F(RaceSoundsTest, FailureJinglesOnceAndTheHumHoldsWhileTheGameIsStopped) {
  craft->GameOver = true;  // the race flow shows the failure panel and stops the game
  // Frames still run at time scale 0, so the jingle has to sound while game time stands still.
  engine.setTimeScale(0);
  engine.frame(kDt);
  engine.frame(kDt);
  EXPECT_EQ(effectsHeard(), std::vector<std::string>{"fail_jingle"});
  EXPECT_FALSE(humSource->isPlaying());
  // GameOver is still set here, so the hum's return depends on the time scale and not on the
  // race's outcome.
  engine.setTimeScale(1);
  engine.frame(kDt);
  EXPECT_TRUE(humSource->isPlaying());
}

TEST_F(RaceSoundsTest, TheClockTicksEachOfItsLastFiveSecondsWhileRacing) {
  craft->StartGame = true;
  // Seven seconds is above the last five, so the first frame brings the start's sound and no tick;
  // the call below throws that sound away.
  craft->TimeLeft = 7;
  engine.frame(kDt);
  effectsHeard();
  int ticks = 0;
  while (craft->TimeLeft > 0) {
    craft->TimeLeft -= kDt;  // the race flow's clock, which this component only hears
    engine.frame(kDt);
    // The comparison adds 1 for a tick and 0 for any other clip.
    for (const std::string& c : effectsHeard()) ticks += c == "clock_tick";
  }
  EXPECT_EQ(ticks, 5);
  // Three seconds left would be within the ticking range, so the finish flag must be what keeps
  // the clock quiet.
  craft->TimeLeft = 3;
  craft->MissionAccomplished = true;
  engine.frame(kDt);
  engine.frame(kDt);
  EXPECT_EQ(effectsHeard(), std::vector<std::string>{"finish_fanfare"}) << "no tick after the gate";
}

TEST_F(RaceSoundsTest, AHardKnockThumpsAndANudgeDoesNot) {
  SceneObject* walls = engine.createObject("Walls");
  // The tag sits on the parent while the collision names the untagged child, as with a wall
  // grouped under a tagged object.
  walls->setTag("Boundary");
  SceneObject* wall = engine.createObject("Wall", walls);
  Collision hit;
  hit.object = wall;
  // The 10 in the expectation below merely separates these two speeds; it is not the component's
  // own threshold.
  for (float speed : {3.f, 24.f}) {
    craft->speed = speed;
    impact->onPhysicsStep();  // the step runs at this speed, then the craft meets the wall
    impact->onCollisionBegin(hit);
    engine.frame(kDt);
    EXPECT_EQ(effectsHeard(),
              speed > 10 ? std::vector<std::string>{"hull_thump"} : std::vector<std::string>{})
        << "at " << speed;
  }
}

TEST_F(RaceSoundsTest, EffectsAndHumFollowTheClickSourcesMute) {
  // Muting comes first so that the second pass proves the sources are unmuted again, not just that
  // they began that way.
  for (bool muted : {true, false}) {
    clickSource->mute = muted;
    engine.frame(kDt);
    EXPECT_EQ(humSource->mute, muted);
    EXPECT_EQ(effectsSource->mute, muted);
  }
}

// The shipped race scene: its music, click, hum and effects sources against the switches
// (a saved 1 turns a sound off).
class RaceSceneSoundsTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RaceSceneSoundsTest, SourcesFollowTheMusicAndSoundSwitches) {
  const auto [isMusic, isSound] = GetParam();
  LogRecord::instance().setEcho(false);
  Engine engine;
  std::string error;
  ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
  // Both switches are saved before the scene loads, so the sources must pick them up from the
  // preferences as the scene starts.
  engine.prefs().setInt(prefkeys::IsMusic, isMusic);
  engine.prefs().setInt(prefkeys::IsSound, isSound);
  MenuManagerState::CurrentLevel = 1;
  ASSERT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
  engine.frame(kDt);
  // Gives null both when the object is missing and when it has no audio source; the assertions
  // below rule that out before anything is dereferenced.
  auto source = [&](const std::string& name) {
    SceneObject* o = engine.findObject(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
  };
  for (const char* name : {"Music", "ButtonClick", "Engine", "RaceSounds"})
    ASSERT_NE(source(name), nullptr) << name;
  EXPECT_EQ(source("Music")->mute, isMusic == 1);
  EXPECT_EQ(source("Music")->clip->name(), "race_music");
  // The music must be playing even in the cases where it is muted: the switch silences the source
  // without stopping it, and the same holds for the hum below.
  EXPECT_TRUE(source("Music")->isPlaying());
  EXPECT_EQ(source("ButtonClick")->mute, isSound == 1);
  EXPECT_EQ(source("Engine")->mute, isSound == 1);
  EXPECT_EQ(source("RaceSounds")->mute, isSound == 1);
  EXPECT_TRUE(source("Engine")->isPlaying());
  // The chosen level is static, so it is put back to 0 for the tests that run afterwards.
  MenuManagerState::CurrentLevel = 0;
}

INSTANTIATE_TEST_SUITE_P(Switches, RaceSceneSoundsTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1},
                                           std::pair{1, 1}),
                         [](const auto& info) {
                           // Names each case by its switch values, so the pair 1, 0 becomes
                           // IsMusic1IsSound0.
                           return "IsMusic" + std::to_string(info.param.first) + "IsSound" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace rw::test
