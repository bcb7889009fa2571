/*
 * Checks that a sound below a helicopter takes its volume from CurEngineForce divided by
 * MaxEngineForce, and its pitch from that fraction plus 0.1. The fixture builds a helicopter and a
 * child object carrying the source and HeliSounds; a test then sets the two forces, runs frames
 * and reads the source back. Messages are read from the shared log record, which the fixture
 * empties before each test so that an entry left by an earlier one can't be counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/heli/HeliController.h"
#include "props/HeliSounds.h"
#include "props/PropsModule.h"
#include "tests/CaseName.h"

using namespace rw;

namespace {

class HeliSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerPropsTypes(); }
  Engine engine;
  // Members are built in the order they are declared, so the engine must stay above this line,
  // which installs into it.
  AudioSystem& audio = installAudio(engine);
  SceneObject* heli = nullptr;
  HeliController* controller = nullptr;
  AudioSource* source = nullptr;
  HeliSounds* sounds = nullptr;

  void SetUp() override {
    LogRecord::instance().clear();
    LogRecord::instance().setEcho(false);
    engine.beginBuild();
    heli = engine.createObject("Heli");
    controller = heli->addComponent<HeliController>();
    // The engine's own spooling is off; each case sets the power it wants.
    controller->setEnabled(false);
    SceneObject* sound = engine.createObject("EngineSound", heli);
    source = sound->addComponent<AudioSource>();
    sounds = sound->addComponent<HeliSounds>();
    engine.endBuild();
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }
};

// With max 2000 and current 1000 the volume is 1000 / 2000 = 0.5 and the pitch 0.5 + 0.1 = 0.6;
// with no power the pitch is still 0.1.
struct PowerCase {
  float max;
  float current;
  float volume;
  float pitch;
};

class SoundFollowsPower : public HeliSoundsTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(SoundFollowsPower, VolumeIsThePowerFractionAndPitchSitsATenthAbove) {
  controller->MaxEngineForce = GetParam().max;
  controller->CurEngineForce = GetParam().current;
  engine.frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(source->volume, GetParam().volume);
  EXPECT_FLOAT_EQ(source->pitch, GetParam().pitch);
  EXPECT_FLOAT_EQ(sounds->_heliEngineForceValue, GetParam().volume);
  EXPECT_EQ(sounds->_heli.get(), heli);
}

INSTANTIATE_TEST_SUITE_P(Powers, SoundFollowsPower,
                         ::testing::Values(PowerCase{2000, 1000, 0.5f, 0.6f},
                                           PowerCase{2000, 2000, 1.f, 1.1f},
                                           PowerCase{500, 0, 0.f, 0.1f}),
                         [](const auto& info) {
                           return "Power" + rw::test::caseName(info.param.current) + "Of" +
                                  rw::test::caseName(info.param.max);
                         });

TEST_F(HeliSoundsTest, ZeroMaximumPowerReadsAsSilenceWithOneErrorInsteadOfDividingByZero) {
  controller->MaxEngineForce = 0;
  controller->CurEngineForce = 300;
  // The maximum stays 0 for all three frames, yet one error is expected below: it must not be
  // repeated each frame.
  engine.runFrames(3, 1.f / 60.f);
  EXPECT_TRUE(std::isfinite(source->volume));
  EXPECT_FLOAT_EQ(source->volume, 0.f);
  EXPECT_FLOAT_EQ(source->pitch, 0.1f);
  int errors = 0;
  for (const auto& e : LogRecord::instance().entries())
    if (e.level == LogLevel::Error &&
        e.text.find("MaxEngineForce must be greater than 0") != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(HeliSoundsTest, SoundOnAnObjectWithoutAHelicopterWarnsAndLeavesTheSourceAlone) {
  // Made without a parent while the fixture's helicopter is in the same engine, so the sound must
  // not pick up a helicopter it doesn't hang under.
  SceneObject* loose = engine.createObject("LooseSound");
  auto* looseSource = loose->addComponent<AudioSource>();
  // Differs from the 0 that the zero-maximum case gives, so silencing this source would show.
  looseSource->volume = 0.3f;
  loose->addComponent<HeliSounds>();
  engine.runFrames(2, 1.f / 60.f);
  EXPECT_FLOAT_EQ(looseSource->volume, 0.3f);
  bool warned = false;
  for (const auto& e : LogRecord::instance().entries())
    warned |= e.level == LogLevel::Warning && e.text.find("/LooseSound") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
