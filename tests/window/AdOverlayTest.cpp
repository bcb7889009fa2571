// The ad placeholders' taps: a full-screen ad (or the splash) takes only a press that began
// once it was on the screen. A finger already down when it showed was meant for the game.
#include <gtest/gtest.h>

#include "platform/ads/AdPlacement.h"
#include "platform/ads/OfflineAds.h"
#include "platform/backend/AdOverlay.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw::test {
namespace {

// Sets an overlay on the offline ads of an engine without a window. Press and show times are plain
// millisecond numbers chosen by each test, so their order is exact and no real clock is involved.
class AdOverlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerCoreTypes(); }
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    OfflineAdsSettings settings;
    settings.autoCloseFullScreen = false;  // as the window build has them
    settings.cap = FullScreenCap::none();  // two ads in a row
    ads = &installOfflineAds(engine, settings);
    overlay = std::make_unique<AdOverlay>(*ads);
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }
  // Leaves the ad showing but does not tell the overlay: each test calls shown() itself, with the
  // time at which the ad counts as being on the screen.
  void showInterstitial() {
    interstitial = ads->admob().createInterstitialAd("unit");
    interstitial->loadAd({});
    engine.frame(1.f / 60);
    interstitial->show();
  }
  bool press(Vec2 at, uint32_t ms) {
    return overlay->press(at, ms, screen, engine.time().realtime);
  }

  Engine engine;
  OfflineAds* ads = nullptr;
  std::unique_ptr<AdOverlay> overlay;
  // Kept as a member so that the ad object outlives showInterstitial().
  std::shared_ptr<admob::InterstitialAd> interstitial;
  const adplace::Screen screen{{1280, 720}, 1, {}};
};

TEST_F(AdOverlayTest, AFingerDownBeforeTheAdShowedIsTheGamesAndALaterOneIsTheAds) {
  showInterstitial();
  const Rect card = adplace::card(screen);
  const Vec2 onCard{card.x + 20, card.y + 20};
  EXPECT_FALSE(press(onCard, 900)) << "the ad is not drawn yet: the press is the game's";
  // The limit is inclusive: with the ad up since 1000, a press begun at 999 is refused and one
  // begun at 1000 is taken.
  overlay->shown(1000);
  EXPECT_FALSE(press(onCard, 999)) << "began before the ad came on the screen";
  EXPECT_EQ(ads->fullScreenCount(), 1u) << "and left the ad as it was";
  EXPECT_TRUE(press(onCard, 1000)) << "began once it was up";
  EXPECT_EQ(ads->fullScreenCount(), 0u) << "a tap on the card opens the ad and closes it";
}

TEST_F(AdOverlayTest, TheCloseButtonClosesOnlyForAPressOfItsOwn) {
  showInterstitial();
  overlay->shown(2000);
  const Rect x = adplace::closeButton(screen);
  EXPECT_FALSE(press({x.x + 5, x.y + 5}, 1500));
  EXPECT_EQ(ads->fullScreenCount(), 1u);
  // The same point as before, so only the time of the press (2100 against 1500, with the ad up
  // since 2000) makes the difference.
  EXPECT_TRUE(press({x.x + 5, x.y + 5}, 2100));
  EXPECT_EQ(ads->fullScreenCount(), 0u);
}

TEST_F(AdOverlayTest, AnAdThatWasUpTakesAPressMeantForOneThatCameLater) {
  showInterstitial();
  overlay->shown(1000);
  auto second = ads->admob().createInterstitialAd("unit2");
  second->loadAd({});
  engine.frame(1.f / 60);
  second->show();
  overlay->shown(3000);
  // 2000 lies between the two show times, 1000 and 3000. The press is too early for the second ad,
  // yet it must not reach the game, since the first already covered it; so it is taken and closes
  // neither.
  EXPECT_TRUE(press({10, 10}, 2000)) << "the first ad was on the screen: it swallows it";
  EXPECT_EQ(ads->fullScreenCount(), 2u) << "but only the topmost ad acts on a press";
}

}  // namespace
}  // namespace rw::test
