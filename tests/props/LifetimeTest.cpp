/*
 * Checks that an object with Lifetime is removed once its Seconds of game time have passed, and
 * that a negative value removes it straight away with a warning. Each case runs up to the last
 * frame after which the object must exist, then two more by which it must be gone.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "props/Lifetime.h"
#include "props/PropsModule.h"
#include "tests/CaseName.h"

using namespace rw;

namespace {

struct LifetimeCase {
  float seconds;
  int framesAlive;  // at 50 frames per second it started in frame 1 and is still there after these
  bool warns;
};

class LifetimeRemoval : public ::testing::TestWithParam<LifetimeCase> {
 protected:
  static void SetUpTestSuite() { registerPropsTypes(); }
  Engine engine;
  void SetUp() override {
    LogRecord::instance().clear();
    LogRecord::instance().setEcho(false);
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }
};

TEST_P(LifetimeRemoval, RemovesItsObjectTheSetGameTimeAfterItStarts) {
  SceneObject* shot = engine.createObject("Shot");
  shot->addComponent<Lifetime>()->Seconds = GetParam().seconds;
  // Reads false once the object is gone, when the raw pointer could no longer be used.
  Ref<SceneObject> handle(shot);
  const float dt = 0.02f;
  engine.runFrames(GetParam().framesAlive, dt);
  EXPECT_TRUE(handle) << "still there after " << GetParam().framesAlive << " frames";
  // For 1.5 s, 75 frames have counted 74 * 0.02 = 1.48 s since the start in frame 1; two more make
  // 1.52 s, clear of rounding in the summed steps.
  engine.runFrames(2, dt);
  EXPECT_FALSE(handle);
  bool warned = false;
  for (const auto& e : LogRecord::instance().entries())
    warned |= e.level == LogLevel::Warning && e.text.find("negative") != std::string::npos;
  EXPECT_EQ(warned, GetParam().warns);
}

INSTANTIATE_TEST_SUITE_P(Lifetimes, LifetimeRemoval,
                         ::testing::Values(LifetimeCase{1.5f, 75, false},
                                           LifetimeCase{-1.f, 0, true}),
                         [](const auto& info) {
                           return "Seconds" + rw::test::caseName(info.param.seconds);
                         });

}  // namespace
