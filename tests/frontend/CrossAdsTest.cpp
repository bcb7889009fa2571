/*
 * Drives the picture carousel, the real-time wait and the start scene's level loader frame by
 * frame, with a fixed step of 1/60 s so that delays become exact frame counts. The carousel tests
 * build an object in code, run a first frame to start its component, then check the picture, the
 * index, the opened addresses and the logged warnings. The loader tests register two small scenes
 * and watch the active scene index. Changing the time scale separates waits in real time from
 * waits in game time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/CrossAds.h"
#include "frontend/FrontendModule.h"
#include "frontend/LoadLevel.h"
#include "frontend/RealTimeWait.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

using namespace rw;

namespace {

constexpr float kDt = 1.f / 60.f;

class CrossAdsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFrontendTypes(); }
  void SetUp() override {
    // The log is shared by the whole process, so without this warned() could find a warning left
    // by an earlier test.
    LogRecord::instance().clear();
    installUi(engine);
    for (const char* name : {"A", "B", "C"}) pictures.push_back(std::make_shared<Sprite>(name));
  }
  // A carousel showing picture 0 at start, as the scene is expected to.
  CrossAds& carousel(size_t pictureCount, std::vector<std::string> links, float delay) {
    SceneObject* o = engine.createObject("CrossAdsPanel");
    auto* image = o->addComponent<UiImage>();
    auto* ads = o->addComponent<CrossAds>();
    // pictureCount may be at most 3, the number of pictures made in SetUp. The fields are filled
    // before the first frame, so they are in place when the component starts.
    ads->Images.assign(pictures.begin(), pictures.begin() + long(pictureCount));
    ads->Links = std::move(links);
    ads->delay = delay;
    if (pictureCount > 0) image->sprite = pictures[0];
    return *ads;
  }
  // Needs a UiImage on the carousel's object, so the test without one checks the index instead.
  std::string shown(const CrossAds& c) const {
    auto& sprite = c.object().getComponent<UiImage>()->sprite;
    return sprite ? sprite->name() : "none";
  }
  bool warned(const std::string& part) const {
    for (auto& e : LogRecord::instance().entries())
      if (e.level == LogLevel::Warning && e.text.find(part) != std::string::npos) return true;
    return false;
  }

  Engine engine;
  std::vector<std::shared_ptr<Sprite>> pictures;
  const std::vector<std::string> links = {"https://a.example.com/", "https://b.example.com/",
                                          "http://c.example.com/"};
};

// A timed operation goes on in the same frame as the one it awaits ends, so each turn takes
// exactly `delay` of real time.
TEST_F(CrossAdsTest, TurnsEveryDelayOfRealTimeWhileGameTimeStands) {
  CrossAds& c = carousel(3, links, 0.5f);
  engine.frame(kDt);  // start: the first wait begins
  engine.setTimeScale(0.f);
  EXPECT_EQ(c.img.get(), c.object().getComponent<UiImage>());
  const char* want[] = {"B", "C", "A", "B"};
  for (const char* name : want) {
    SCOPED_TRACE(name);
    const std::string before = shown(c);
    int frames = 0;
    // The cap of 100 frames makes a carousel that has stopped turning fail instead of hanging the
    // test.
    while (shown(c) == before && frames < 100) {
      engine.frame(kDt);
      ++frames;
    }
    EXPECT_EQ(shown(c), name);
    EXPECT_EQ(frames, 30) << "half a second is 30 frames";
  }
  EXPECT_EQ(engine.time().time, kDt) << "game time never moved";
}

TEST_F(CrossAdsTest, OpenLinkOpensTheLinkOfThePictureShown) {
  CrossAds& c = carousel(3, links, 0.5f);
  engine.frame(kDt);
  c.OpenLink();
  engine.runFrames(30, kDt);
  ASSERT_EQ(shown(c), "B");
  c.OpenLink();
  std::vector<std::string> want = {links[0], links[1]};
  EXPECT_EQ(engine.app().openedAddresses(), want);
}

TEST_F(CrossAdsTest, ASinglePictureIsShownAgainAtEveryStep) {
  CrossAds& c = carousel(1, links, 0.25f);
  // One frame to start, then three waits of 0.25 s, or 15 frames each.
  engine.runFrames(1 + 15 * 3, kDt);
  EXPECT_EQ(c.index, 0);
  EXPECT_EQ(shown(c), "A");
}

TEST_F(CrossAdsTest, NoPicturesKeepsTheGameRunningAndSaysSo) {
  CrossAds& c = carousel(0, {}, 0.1f);
  engine.runFrames(60, kDt);
  EXPECT_EQ(c.index, 0);
  EXPECT_EQ(shown(c), "none");
  EXPECT_TRUE(warned("no pictures to show"));
  c.OpenLink();
  EXPECT_TRUE(engine.app().openedAddresses().empty());
}

TEST_F(CrossAdsTest, APictureWithoutALinkOpensNothing) {
  CrossAds& c = carousel(3, {links[0]}, 0.5f);
  // After one turn the index is 1, past the end of the single link.
  engine.runFrames(1 + 30, kDt);
  ASSERT_EQ(c.index, 1);
  c.OpenLink();
  EXPECT_TRUE(engine.app().openedAddresses().empty());
  EXPECT_TRUE(warned("picture 1 has no link"));
}

TEST_F(CrossAdsTest, OnlyWebLinksLeaveTheGame) {
  CrossAds& c =
      carousel(3, {"file:///etc/passwd", "javascript:alert(1)", "https://ok.example.com/"}, 0.5f);
  engine.frame(kDt);
  for (int i = 0; i < 3; ++i) {
    c.OpenLink();
    // The presses come after frames 1, 32 and 63 and the turns at frames 31 and 61, so they meet
    // pictures 0, 1 and 2 in order.
    engine.runFrames(31, kDt);
  }
  EXPECT_EQ(engine.app().openedAddresses(), std::vector<std::string>{"https://ok.example.com/"});
}

TEST_F(CrossAdsTest, ACarouselWithoutAnImageStillTurns) {
  SceneObject* o = engine.createObject("Bare");
  auto* c = o->addComponent<CrossAds>();
  c->Images = pictures;
  c->delay = 0.25f;
  // The first frame starts the wait and the turns fall at frames 16 and 31; the next would be at
  // 46, so the index stands at 2.
  engine.runFrames(40, kDt);
  EXPECT_EQ(c->index, 2);
  EXPECT_TRUE(warned("no UiImage"));
}

TEST_F(CrossAdsTest, RealTimeWaitEndsOnTimeWhateverTheTimeScale) {
  SceneObject* owner = engine.createObject("Owner");
  for (float scale : {0.f, 1.f, 3.f}) {
    SCOPED_TRACE(scale);
    engine.setTimeScale(scale);
    engine.startRoutine(owner->transform(), RealTimeWait::WaitForRealSeconds(0.5f));
    // The routine is started directly, so no extra starting frame is counted. It must still be
    // running after 29 frames and gone after the 30th.
    engine.runFrames(29, kDt);
    EXPECT_EQ(engine.routineCount(), 1u);
    engine.frame(kDt);
    EXPECT_EQ(engine.routineCount(), 0u) << "30 frames of 1/60 s are half a second";
  }
}

class LoadLevelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFrontendTypes(); }
  void SetUp() override {
    // The loader returns a function that builds the scene in the engine, so these tests need no
    // scene files.
    engine.registerScene({0, "start", [](std::string&) {
                            return [](Engine& e) {
                              e.createObject("Loading")->addComponent<LoadLevel>();
                            };
                          }});
    engine.registerScene(
        {1, "frontend", [](std::string&) { return [](Engine& e) { e.createObject("Menu"); }; }});
  }
  Engine engine;
};

TEST_F(LoadLevelTest, LoadsTheFrontEndOneSecondAfterTheStartSceneStarts) {
  ASSERT_TRUE(engine.loadSceneNow("0"));
  engine.frame(kDt);  // the start scene starts; its wait begins
  engine.runFrames(60, kDt);
  EXPECT_EQ(engine.activeSceneIndex(), 0) << "asked for at 1 s, in this frame";
  engine.frame(kDt);
  EXPECT_EQ(engine.activeSceneIndex(), 1) << "carried out at the next frame";
}

TEST_F(LoadLevelTest, WaitsInGameTime) {
  ASSERT_TRUE(engine.loadSceneNow("0"));
  engine.frame(kDt);
  engine.setTimeScale(0.f);
  // Four seconds of frames at time scale zero must not use up any of the one-second wait.
  engine.runFrames(240, kDt);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  engine.setTimeScale(1.f);
  // Sixty frames finish the wait and one more carries out the load.
  engine.runFrames(61, kDt);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
}

}  // namespace
