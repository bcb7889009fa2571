/*
 * Plays short clips on a scene object by stepping the engine in fixed frames and reading the
 * transform back after them. Each test puts clips on the component, calls play or lets playOnStart
 * do it, then runs enough frames to land on a known moment of the clip. The expected poses follow
 * from the two keys of one shared helper. The last two tests attach a mesh and depend on whether
 * the render system counts its pictures as seen, which decides if a pose is written while the clip
 * runs.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"

using namespace rw;

namespace {

constexpr float kDt = 0.1f;

// Two keys one second apart: up 2, yaw 90 degrees, scale doubled. At kDt, five frames reach the
// middle (y = 1) and ten the end (y = 2).
std::shared_ptr<AnimationClip> rise(const std::string& name, bool relative = true) {
  auto c = std::make_shared<AnimationClip>(name);
  c->relative = relative;
  c->keys = {{0.f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1.f, {0, 2, 0}, {0, 90, 0}, {2, 2, 2}}};
  return c;
}

class AnimationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerRenderTypes(); }
  // Members are built in this order: the render system, the door and its component all need the
  // engine above them.
  Engine engine;
  RenderSystem& render = installRender(engine);
  SceneObject* door = engine.createObject("Door");
  Animation* anim = door->addComponent<Animation>();
};

TEST_F(AnimationTest, ClipPlayedByNameMovesFromTheStartingPoseAndEnds) {
  anim->clips = {rise("Idle"), rise("Open")};
  // The keys hold x = 0, so an x still at 5 shows that a relative clip adds to the pose it started
  // from.
  door->transform().setLocalPosition({5, 0, 0});
  ASSERT_TRUE(anim->play("Open"));
  EXPECT_EQ(anim->playingClip(), "Open");
  engine.runFrames(5, kDt);
  EXPECT_TRUE(anim->isPlaying("Open"));
  Vec3 mid = door->transform().localPosition();
  EXPECT_NEAR(mid.x, 5.f, 1e-5f);
  EXPECT_NEAR(mid.y, 1.f, 1e-4f);
  engine.runFrames(5, kDt);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(door->transform().localPosition().y, 2.f, 1e-5f);
  EXPECT_NEAR(door->transform().localScale().x, 2.f, 1e-5f);
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90.f, 1e-3f);
}

TEST_F(AnimationTest, AbsoluteClipSetsThePose) {
  anim->clips = {rise("Lift", false)};
  door->transform().setLocalPosition({5, 0, 0});
  anim->play("Lift");
  engine.runFrames(10, kDt);
  // The keys replace the pose here, so the starting x of 5 is gone.
  EXPECT_NEAR(door->transform().localPosition().x, 0.f, 1e-5f);
  EXPECT_NEAR(door->transform().localPosition().y, 2.f, 1e-5f);
}

TEST_F(AnimationTest, UnknownNameWarnsAndKeepsThePose) {
  anim->clips = {rise("Open")};
  // Empties the log of earlier records, so that the count below covers the failed play alone.
  LogRecord::instance().takeNew();
  EXPECT_FALSE(anim->play("Close"));
  auto logs = LogRecord::instance().takeNew();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].level, LogLevel::Warning);
  EXPECT_NE(logs[0].text.find("Close"), std::string::npos);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, AdvancesOnScaledTimeAndLoops) {
  auto clip = rise("Bob");
  clip->loop = true;
  anim->clips = {clip};
  anim->play("Bob");
  engine.setTimeScale(0);
  engine.runFrames(5, kDt);
  EXPECT_NEAR(door->transform().localPosition().y, 0.f, 1e-6f);
  engine.setTimeScale(1);
  // 1.5 s into a 1 s clip is half a second into its second pass, hence y = 1. The frames at time
  // scale 0 added nothing.
  engine.runFrames(15, kDt);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(door->transform().localPosition().y, 1.f, 1e-3f);
}

TEST_F(AnimationTest, PlayOnStartPlaysTheFirstClipOnce) {
  SceneObject* o = engine.createObject("Flag");
  // Made inactive before the component is added, so playOnStart has to wait for the object to be
  // activated.
  o->setActive(false);
  auto* a = o->addComponent<Animation>();
  a->clips = {rise("Wave")};
  a->playOnStart = true;
  engine.frame(kDt);
  EXPECT_FALSE(a->isPlaying());
  o->setActive(true);
  engine.frame(kDt);
  EXPECT_TRUE(a->isPlaying("Wave"));
  // Two seconds, twice the clip's length: a clip that started again would still be playing.
  engine.runFrames(20, kDt);
  EXPECT_FALSE(a->isPlaying());
}

// Headless, a pose nothing but the picture shows is left alone; anything more is still moved.
TEST_F(AnimationTest, UnseenOnlyAMeshKeepsItsPoseAndAnythingMoreMoves) {
  struct Case {
    const char* what;
    bool mesh, child, seen;
    bool moves;
  };
  const Case cases[] = {
      {"a mesh alone, unseen", true, false, false, false},
      {"a mesh alone, seen", true, false, true, true},
      {"a mesh with a child, unseen", true, true, false, true},
      {"no mesh, unseen", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render.setPicturesSeen(c.seen);
    SceneObject* o = engine.createObject("Buoy");
    if (c.mesh) o->addComponent<MeshRenderer>();
    if (c.child) engine.createObject("Flag", o);
    auto* a = o->addComponent<Animation>();
    auto bob = rise("Bob");
    bob->loop = true;
    a->clips = {bob};
    a->play("Bob");
    engine.runFrames(5, kDt);
    EXPECT_NEAR(o->transform().localPosition().y, c.moves ? 1.f : 0.f, 1e-4f);
    // Seen again, it stands where the clip has got to.
    render.setPicturesSeen(true);
    // The clip's clock ran on while the pose was held: 0.5 s plus this frame is 0.6 s, and 0.6 * 2
    // = 1.2.
    engine.frame(kDt);
    EXPECT_NEAR(o->transform().localPosition().y, 1.2f, 1e-4f);
    engine.destroyImmediate(o);
  }
}

TEST_F(AnimationTest, UnseenOnlyAMeshStillEndsOnTheLastKey) {
  door->addComponent<MeshRenderer>();
  anim->clips = {rise("Open")};
  ASSERT_TRUE(anim->play("Open"));
  engine.runFrames(5, kDt);
  EXPECT_NEAR(door->transform().localPosition().y, 0.f, 1e-6f);
  // Eleven frames in all, one past the clip's end. The held pose must still land on the last key,
  // or the object would stay where it was before the clip.
  engine.runFrames(6, kDt);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(door->transform().localPosition().y, 2.f, 1e-5f);
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90.f, 1e-3f);
}

}  // namespace
