/*
 * Checks that held keys move an object by a fixed world-space step per frame, however long the
 * frame lasts. SetUp places the mover and runs one idle frame; moveWith then presses keys, runs
 * frames, releases the keys and returns the displacement, which the tests compare with whole
 * units.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "props/BasicController.h"
#include "props/PropsModule.h"

using namespace rw;

namespace {

class BasicControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerPropsTypes(); }
  Engine engine;
  SceneObject* mover = nullptr;

  void SetUp() override {
    mover = engine.createObject("Mover");
    mover->transform().setPosition({5, 5, 5});
    mover->addComponent<BasicController>();
    engine.frame(1.f / 60.f);  // started, nothing held
  }
  void hold(const std::vector<Key>& keys, bool down) {
    for (Key k : keys) engine.input().feedKey(k, down);
  }
  // Position change over `frames` frames with the keys held.
  Vec3 moveWith(const std::vector<Key>& keys, int frames, float dt = 1.f / 60.f) {
    hold(keys, true);
    const Vec3 start = mover->transform().position();
    engine.runFrames(frames, dt);
    // The release frame runs before the final position is read, so it counts too: three held
    // frames must give exactly three units, with nothing added once the keys are up.
    hold(keys, false);
    engine.frame(dt);
    return mover->transform().position() - start;
  }
};

struct KeyCase {
  std::vector<Key> keys;
  Vec3 perFrame;
};

class KeyMoves : public BasicControllerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMoves, OneUnitPerFramePerKey) {
  EXPECT_EQ(moveWith(GetParam().keys, 3), GetParam().perFrame * 3.f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMoves,
    ::testing::Values(KeyCase{{Key::W}, {0, 0, 1}}, KeyCase{{Key::A}, {1, 0, 0}},
                      KeyCase{{Key::S}, {0, 0, -1}}, KeyCase{{Key::D}, {-1, 0, 0}},
                      KeyCase{{Key::Q}, {0, 1, 0}}, KeyCase{{Key::E}, {0, -1, 0}},
                      KeyCase{{Key::W, Key::S}, {0, 0, 0}}, KeyCase{{Key::W, Key::A}, {1, 0, 1}},
                      KeyCase{{Key::X}, {0, 0, 0}}),
    [](const auto& info) {
      // gtest needs a distinct name for each case; W with S becomes W_S.
      std::string name;
      for (Key k : info.param.keys) name += (name.empty() ? "" : "_") + keyName(k);
      return name;
    });

TEST_F(BasicControllerTest, SpeedFollowsTheFrameRate) {
  // Both runs last one second, yet they give 60 and 30 units: distance depends on the number of
  // frames, not on elapsed time.
  EXPECT_EQ(moveWith({Key::W}, 60, 1.f / 60.f), (Vec3{0, 0, 60}));
  EXPECT_EQ(moveWith({Key::W}, 30, 1.f / 30.f), (Vec3{0, 0, 30}));
}

TEST_F(BasicControllerTest, MovesInWorldSpaceUnderARotatedParent) {
  SceneObject* parent = engine.createObject("Turned");
  // Moving along this parent's z axis would show up as 2 units on world x instead.
  parent->transform().setEulerAngles({0, 90, 0});
  mover->transform().setParent(&parent->transform());
  const Vec3 moved = moveWith({Key::W}, 2);
  EXPECT_NEAR(moved.x, 0.f, 1e-4f);
  EXPECT_NEAR(moved.y, 0.f, 1e-4f);
  EXPECT_NEAR(moved.z, 2.f, 1e-4f);
}

}  // namespace
