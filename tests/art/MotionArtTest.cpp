// The clips have their documented lengths and do what the race expects of them.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/gen/GameArt.h"
#include "platform/core/Engine.h"
#include "platform/render/AnimationClip.h"
#include "tests/art/AssetDoc.h"

namespace rw {
namespace {

class MotionArtTest : public ::testing::Test {
 protected:
  void SetUp() override { installGameArt(engine); }
  std::shared_ptr<AnimationClip> clip(const std::string& name) {
    return engine.assets().find<AnimationClip>(name);
  }
  Engine engine;
};

TEST_F(MotionArtTest, ClipsHaveTheirDocumentedLengthsAndAscendingRelativeKeys) {
  for (const auto& row : test::AssetDoc::load().section("Animation clips")) {
    auto c = clip(row.name);
    ASSERT_NE(c, nullptr) << row.name;
    // A documented length that cannot be read comes back negative, so a malformed row fails here
    // as well.
    EXPECT_NEAR(c->length(), test::AssetDoc::seconds(row.second), 1e-4f) << row.name;
    EXPECT_TRUE(c->relative) << row.name;
    // rfind with position 0 tests only the start of the text, so a clip counts as looping when its
    // description begins with "Loop".
    EXPECT_EQ(c->loop, row.what.rfind("Loop", 0) == 0) << row.name;
    // Strictly ascending: two keys at the same time fail. Starting at 1 lets a clip with one key
    // through.
    for (size_t i = 1; i < c->keys.size(); ++i) EXPECT_LT(c->keys[i - 1].time, c->keys[i].time);
  }
}

TEST_F(MotionArtTest, RingRiseComesUpFromTheWaterAndEndsWhereTheRingWasPlaced) {
  auto c = clip("RingRise");
  const AnimationKey start = c->sample(0), end = c->sample(c->length());
  EXPECT_LT(start.localPosition.y, -1.f);
  EXPECT_LT(start.localScale.x, 0.5f);
  // The clip is relative, so zero offset, unit scale and no turn leave the ring exactly as the
  // scene placed it.
  EXPECT_EQ(end.localPosition, Vec3::zero());
  EXPECT_EQ(end.localScale, Vec3::one());
  EXPECT_EQ(end.localEuler, Vec3::zero());
}

TEST_F(MotionArtTest, CircleAnimationSpinsAndShrinksAway) {
  auto c = clip("CircleAnimation");
  const AnimationKey end = c->sample(c->length());
  // Angles must not be wrapped: a full turn has to read as 360, not 0.
  EXPECT_GE(end.localEuler.y, 360.f);
  EXPECT_LT(end.localScale.x, 0.05f);
  EXPECT_GT(c->sample(0.12f).localScale.x, 1.f);  // the swell before it goes
}

TEST_F(MotionArtTest, LoopsEndOnTheirStartingPose) {
  for (const char* name : {"BuoyBob", "GarageTurn"}) {
    auto c = clip(name);
    const AnimationKey a = c->sample(0), b = c->sample(c->length());
    EXPECT_EQ(a.localPosition, b.localPosition) << name;
    EXPECT_EQ(a.localScale, b.localScale) << name;
    // Position and scale must return exactly, but a turn may end whole revolutions away: from 0 to
    // 360 the difference is 360, whose remainder is 0.
    for (float d : {b.localEuler.x - a.localEuler.x, b.localEuler.y - a.localEuler.y,
                    b.localEuler.z - a.localEuler.z})
      EXPECT_NEAR(std::fmod(d, 360.f), 0.f, 1e-4f) << name;
  }
}

}  // namespace
}  // namespace rw
