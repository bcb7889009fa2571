/*
 * Drives an audio system through a real engine, stepping frames by hand so that playback depends
 * on the time step passed in and not on the clock. The fixture gives each test its own engine with
 * audio installed and one source at /Sound/ButtonClick. Tests call the source, then read back the
 * recorded calls or step frames and ask whether it still plays. Reading the record empties it, so
 * each read covers only the calls since the one before.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Probe.h"
#include "platform/core/SceneObject.h"

using namespace rw;

namespace {

constexpr float kDt = 1.f / 60.f;

// Fills the clip with silence at 1000 samples a second, so its length follows from the sample
// count: 0.5 s gives 500 samples.
std::shared_ptr<AudioClip> makeClip(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>(name);
  c->sampleRate = 1000;
  c->samples().assign(static_cast<size_t>(seconds * 1000.f), 0.f);
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAudioTypes(); }
  Engine engine;
  // Members are initialised in the order they are declared, so the engine has to stay first and
  // the audio system has to be installed before the source is added.
  AudioSystem& audio = installAudio(engine);
  SceneObject* root = engine.createObject("Sound");
  SceneObject* holder = engine.createObject("ButtonClick", root);
  AudioSource* source = holder->addComponent<AudioSource>();
  std::shared_ptr<AudioClip> button = makeClip("Button", 0.5f);

  nlohmann::json probe() { return (*findProbe("audio"))(engine); }
};

TEST_F(AudioTest, CallsAreRecordedWithSourcePathClipAndVolume) {
  source->clip = makeClip("Engine", 1.f);
  source->volume = 0.25f;
  source->play();
  source->playOneShot(button, 0.5f);
  // This static call names no source, so its record has an empty source, which the probe gives as
  // null.
  AudioSource::playClipAtPoint(button, {1, 2, 3}, 0.75f);

  auto calls = audio.takeCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].source, "/Sound/ButtonClick");
  EXPECT_EQ(calls[0].call, "play");
  EXPECT_EQ(calls[0].clip, "Engine");
  EXPECT_FLOAT_EQ(calls[0].volume, 0.25f);
  EXPECT_EQ(calls[1].call, "playOneShot");
  EXPECT_EQ(calls[1].clip, "Button");
  EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
  EXPECT_EQ(calls[2].source, "");
  EXPECT_EQ(calls[2].call, "playAtPoint");
  EXPECT_FLOAT_EQ(calls[2].volume, 0.75f);
  EXPECT_TRUE(audio.takeCalls().empty());
}

TEST_F(AudioTest, ProbeReturnsCallsSinceThePreviousGetInTheScriptedRunShape) {
  source->playOneShot(button, 1.f);
  AudioSource::playClipAtPoint(button, {0, 0, 0}, 1.f);
  auto j = probe();
  // Whole objects are compared, so an unmuted call must carry no "muted" key at all.
  nlohmann::json want = nlohmann::json::parse(R"([
    {"source": "/Sound/ButtonClick", "call": "playOneShot", "clip": "Button", "volume": 1.0},
    {"source": null, "call": "playAtPoint", "clip": "Button", "volume": 1.0}])");
  EXPECT_EQ(j, want);
  EXPECT_EQ(probe(), nlohmann::json::array());
}

TEST_F(AudioTest, MutedSourceRecordsItsCallsMarkedMuted) {
  source->mute = true;
  source->playOneShot(button, 1.f);
  auto j = probe();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["muted"], true);
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.f);
  source->mute = false;
  source->playOneShot(button, 1.f);
  EXPECT_FALSE(probe()[0].contains("muted"));
}

TEST_F(AudioTest, IsPlayingFollowsClipLengthAndPitchOverFrames) {
  struct Case {
    float length, pitch;
    bool loop;
    int framesPlaying;  // -1: never stops
  };
  // At 60 frames a second, 0.5 s lasts 30 frames, and pitch 2 uses the clip up twice as fast, in
  // 15. The looping case can only end at the 200-frame cap.
  for (Case c :
       {Case{0.5f, 1.f, false, 30}, Case{0.5f, 2.f, false, 15}, Case{0.5f, 1.f, true, -1}}) {
    source->clip = makeClip("Clip", c.length);
    source->pitch = c.pitch;
    source->loop = c.loop;
    source->play();
    int frames = 0;
    while (source->isPlaying() && frames < 200) {
      engine.frame(kDt);
      ++frames;
    }
    if (c.framesPlaying < 0)
      EXPECT_EQ(frames, 200) << "looping clip stopped";
    else
      EXPECT_EQ(frames, c.framesPlaying) << "length " << c.length << " pitch " << c.pitch;
    source->stop();
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(AudioTest, PausedClipIsNotPlayingAndResumesWhereItWas) {
  source->clip = makeClip("Clip", 0.5f);
  source->play();
  // 15 frames use half of the 30-frame clip. The 60 paused frames would outlast it if they
  // counted, and 14 more after resuming leave exactly one to play.
  engine.runFrames(15, kDt);
  source->pause();
  EXPECT_FALSE(source->isPlaying());
  engine.runFrames(60, kDt);
  source->unpause();
  EXPECT_TRUE(source->isPlaying());
  engine.runFrames(14, kDt);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrames(1, kDt);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnStartStartsOnceWhenTheObjectFirstBecomesActive) {
  SceneObject* o = engine.createObject("Music");
  // Made inactive before the source is added, so nothing can start until the object is activated
  // below.
  o->setActive(false);
  auto* music = o->addComponent<AudioSource>();
  music->clip = makeClip("Theme", 10.f);
  music->playOnStart = true;
  engine.frame(kDt);
  EXPECT_FALSE(music->isPlaying());
  o->setActive(true);
  engine.frame(kDt);
  EXPECT_TRUE(music->isPlaying());
  o->setActive(false);
  EXPECT_FALSE(music->isPlaying());
  o->setActive(true);
  engine.frame(kDt);
  EXPECT_FALSE(music->isPlaying());
  auto j = probe();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["source"], "/Music");
  EXPECT_EQ(j[0]["call"], "play");
}

TEST_F(AudioTest, MissingClipOrInactiveSourceWarnsAndRecordsNothing) {
  // Drops the log entries left by earlier tests, so that the count of three covers only the calls
  // below.
  LogRecord::instance().takeNew();
  source->play();
  source->playOneShot(nullptr);
  holder->setActive(false);
  source->playOneShot(button);
  EXPECT_TRUE(probe().empty());
  auto logs = LogRecord::instance().takeNew();
  ASSERT_EQ(logs.size(), 3u);
  for (auto& e : logs) EXPECT_EQ(e.level, LogLevel::Warning);
}

TEST_F(AudioTest, DestroyedSourceStopsItsVoices) {
  auto& silent = static_cast<AudioSilent&>(audio.backend());
  source->clip = makeClip("Loop", 1.f);
  source->loop = true;
  source->play();
  source->playOneShot(button);
  // The looping clip and the one-shot are separate voices, and both have to go with their source.
  EXPECT_EQ(silent.voiceCount(), 2u);
  engine.destroy(holder);
  engine.frame(kDt);
  EXPECT_EQ(silent.voiceCount(), 0u);
}

// Stands outside the fixture because the fixture would install the audio system this test has to
// do without.
TEST(AudioWithoutSystem, CallsAreHarmless) {
  registerAudioTypes();
  Engine engine;
  auto* s = engine.createObject("A")->addComponent<AudioSource>();
  s->clip = makeClip("Clip", 1.f);
  s->play();
  s->playOneShot(s->clip);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
