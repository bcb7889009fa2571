/*
 * Drives a craft through whole engine frames and checks the trail of points its WakeSource leaves.
 * The fixture installs a render system on the engine and puts the component on the craft; each
 * test moves the craft with drive() and then reads points(), where the oldest point is at the
 * front. Setting the position comes before the frame, so that frame already sees the new place.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WakeSource.h"

using namespace rw;

namespace {

constexpr float kDt = 0.1f;

class WakeSourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRenderTypes(); }
  // Moves the craft `step` metres along +X each frame for `frames` frames.
  void drive(float step, int frames) {
    for (int i = 0; i < frames; ++i) {
      craft->transform().setPosition(craft->transform().position() + Vec3{step, 0, 0});
      engine.frame(kDt);
    }
  }
  Engine engine;
  RenderSystem& render = installRender(engine);
  SceneObject* craft = engine.createObject("Craft");
  WakeSource* wake = craft->addComponent<WakeSource>();
};

TEST_F(WakeSourceTest, TakesAPointEverySpacingAndAgesThemWithGameTime) {
  drive(0.5f, 8);  // 4 m at 0.5 m a frame: a point every second frame from the first
  const auto& p = wake->points();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_FLOAT_EQ(p.front().xz.x, 0.5f);
  EXPECT_FLOAT_EQ(p.back().xz.x, 3.5f);
  // The first point is taken in frame 1 and ages through frames 2 to 8, giving 0.7 s; the last,
  // from frame 7, has aged one frame.
  EXPECT_NEAR(p.front().age, 0.7f, 1e-4f);
  EXPECT_NEAR(p.back().age, 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(wake->radiusAt(p.front().age), 0.8f + 1.6f * p.front().age);
  EXPECT_NEAR(wake->strengthAt(p.front().age), 1.f - 0.7f / 2.5f, 1e-4f);

  engine.setTimeScale(0);
  drive(0.f, 30);
  EXPECT_NEAR(wake->points().front().age, 0.7f, 1e-4f) << "no game time, no ageing";
}

TEST_F(WakeSourceTest, DropsPointsPastTheirLifetimeAndKeepsAtMostMaxPoints) {
  wake->maxPoints = 5;
  // 2.45 lies between two multiples of the 0.1 s frame, so rounding in the summed ages cannot
  // decide which frame drops a point.
  wake->lifetime = 2.45f;
  drive(1.f, 10);
  ASSERT_EQ(wake->points().size(), 5u);
  EXPECT_FLOAT_EQ(wake->points().front().xz.x, 6.f) << "the oldest went first";
  drive(0.f, 21);  // standing still for 2.1 s: the oldest is 2.5 s old
  ASSERT_EQ(wake->points().size(), 4u) << "the point older than its lifetime is gone";
  drive(0.f, 10);
  EXPECT_TRUE(wake->points().empty());
}

TEST_F(WakeSourceTest, ADisabledSourceIsNotAdvanced) {
  drive(1.f, 3);
  wake->setEnabled(false);
  drive(1.f, 3);
  EXPECT_EQ(wake->points().size(), 3u);
  EXPECT_NEAR(wake->points().front().age, 0.2f, 1e-4f);
}

}  // namespace
