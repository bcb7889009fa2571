// Where the offline ads sit: the banner's size and anchor in points, within the safe area, and
// the place the interface keeps for it while it is shown or on its way, as the `ui` read-out
// lists it.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "platform/ads/AdPlacement.h"
#include "platform/ads/OfflineAds.h"
#include "platform/core/AppServices.h"
#include "platform/core/Probe.h"

using namespace rw;
using nlohmann::json;
using rw::test::AdsFixture;

namespace {

struct BannerCase {
  const char* size;
  const char* anchor;
  adplace::Screen screen;
  Rect want;
};

class BannerPlace : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerPlace, IsTheNetworksSizeInPointsAtItsAnchorInsideTheSafeArea) {
  const BannerCase& c = GetParam();
  EXPECT_EQ(adplace::banner(c.size, c.anchor, c.screen), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BannerPlace,
    ::testing::Values(
        BannerCase{"320x50", "bottom", {{1280, 720}, 1, {}}, {480, 0, 320, 50}},
        BannerCase{"320x50", "top", {{1920, 1080}, 1, {}}, {800, 1030, 320, 50}},
        BannerCase{"320x50", "top-right", {{844, 390}, 1, {}}, {524, 340, 320, 50}},
        BannerCase{
            "320x50", "bottom-left", {{2532, 1170}, 3, {141, 0, 141, 63}}, {141, 63, 960, 150}},
        BannerCase{"320x50", "top", {{2532, 1170}, 3, {141, 0, 141, 63}}, {786, 1020, 960, 150}},
        // A smart banner spans the safe width: 32 points tall up to 400, 50 up to 720.
        BannerCase{"smart", "bottom", {{844, 390}, 1, {}}, {0, 0, 844, 32}},
        BannerCase{"smart", "top", {{1280, 720}, 1, {}}, {0, 670, 1280, 50}},
        BannerCase{"smart", "bottom", {{1920, 1080}, 1, {}}, {0, 0, 1920, 90}},
        BannerCase{"smart", "bottom", {{2532, 1170}, 3, {141, 0, 141, 63}}, {141, 63, 2250, 96}}));

TEST(AdButtons, AreThumbSizedOnEveryScreen) {
  for (const adplace::Screen& s :
       {adplace::Screen{{568, 320}, 1, {}}, adplace::Screen{{2532, 1170}, 3, {}}}) {
    const Rect close = adplace::closeButton(s), skip = adplace::skipButton(s);
    EXPECT_GE(close.height, 44 * s.density);
    EXPECT_GE(skip.height, 44 * s.density);
    const Rect card = adplace::card(s);
    EXPECT_GE(close.x, card.x);
    EXPECT_LE(close.x + close.width, card.x + card.width);
    EXPECT_LE(skip.x + skip.width, card.x + card.width);
  }
}

class BannerKept : public AdsFixture {};

// The interface keeps the banner's place from the moment it is asked for, so nothing moves as
// it arrives; a hidden banner or one that found no ad keeps nothing.
TEST_F(BannerKept, WhileItIsShownOrOnItsWayAndTheUiReadOutListsIt) {
  engine.app().setScreenSize({844, 390});
  install();
  auto banner =
      ads->admob().createBannerView("unit", admob::AdSize::Standard, admob::AdPosition::Bottom);
  banner->loadAd({});
  const std::vector<Rect> waiting = engine.app().keptAreas();
  ASSERT_EQ(waiting.size(), 1u) << "its place is kept while it loads";
  EXPECT_EQ(waiting[0], (Rect{262, 0, 320, 50}));
  const ProbeFn* onScreen = findProbe("ui:ads");
  ASSERT_NE(onScreen, nullptr);
  EXPECT_TRUE((*onScreen)(engine).empty()) << "not on the screen until it has loaded";
  frames(1);
  EXPECT_EQ((*onScreen)(engine),
            json::parse(R"([{"path": "ad:banner", "rect": [262, 340, 320, 50], "button": true,
                            "textHeight": null}])"));
  banner->hide();
  EXPECT_TRUE(engine.app().keptAreas().empty());
  banner->show();
  EXPECT_EQ(engine.app().keptAreas().size(), 1u);
  banner->destroy();
  EXPECT_TRUE(engine.app().keptAreas().empty());
}

TEST_F(BannerKept, NotWhenTheLoadFoundNoAd) {
  OfflineAdsSettings settings;
  settings.admob = OfflineAdsSettings::Fill::NoFill;
  install(settings);
  auto banner = ads->admob().createBannerView("unit", admob::AdSize::Smart, admob::AdPosition::Top);
  banner->loadAd({});
  EXPECT_EQ(engine.app().keptAreas().size(), 1u);
  frames(1);
  EXPECT_TRUE(engine.app().keptAreas().empty());
}

TEST_F(BannerKept, AFullScreenAdIsListedOverTheWholeScreen) {
  engine.app().setScreenSize({844, 390});
  install();
  auto ad = ads->admob().createInterstitialAd("unit");
  ad->loadAd({});
  frames(1);
  ad->show();
  const json listed = (*findProbe("ui:ads"))(engine);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["path"], "ad:interstitial");
  EXPECT_EQ(listed[0]["rect"], json::parse("[0, 0, 844, 390]"));
  EXPECT_EQ(adplace::pathOfKind("video"), "ad:rewarded");
  EXPECT_EQ(adplace::pathOfKind("startapp"), "ad:interstitial");
  EXPECT_EQ(adplace::pathOfKind("exit"), "ad:splash");
}

}  // namespace
