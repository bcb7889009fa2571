/*
 * Drives the AdmobScript adapter against the offline ads and checks it from two sides: the calls
 * the ads recorded, in order, and the lines the adapter's handlers wrote to the log. A typical
 * test calls an entry point, reads takeCalls(), runs a frame so that pending loads finish, and
 * then reads newLogTexts(). Both readers hand over only what is new since their last use, so an
 * extra read in the middle of a test changes what later checks see.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AdsTestSupport.h"
#include "ads/AdmobScript.h"
#include "platform/core/TypeRegistry.h"

using namespace rw;
using nlohmann::json;
using rw::test::callNames;
using rw::test::callsNamed;
using rw::test::newLogTexts;
using Pos = AdsManager::BannerSizeAndPosition;

namespace {

// The request expected with a load, compared as a whole: a key that is missing, added or changed
// in the adapter fails the test that uses it.
const json kRequest = {{"testDevices", {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}},
                       {"keywords", {"game"}},
                       {"gender", "male"},
                       {"birthday", "1985-01-01"},
                       {"childDirected", false},
                       {"extras", {{"color_bg", "9B30FF"}}}};

// Offers two starting points: adapter() before any ad unit is known, and initialized() with the
// first ads requested and the records of that emptied.
class AdmobScriptTest : public rw::test::AdsFixture {
 protected:
  // The offline ads are installed before the adapter is asked for, so the settings passed in
  // already apply to its first request.
  AdmobScript& adapter(const OfflineAdsSettings& s = rw::test::uncapped()) {
    install(s);
    AdmobScript* a = AdmobScript::Instance();
    EXPECT_NE(a, nullptr);
    return *a;
  }
  // The frame lets the three start-up loads finish. The calls and log lines they caused are then
  // thrown away, so a test sees only what it does itself. With settings that fill requests, all
  // three ads are ready on return.
  AdmobScript& initialized(const OfflineAdsSettings& s = rw::test::uncapped()) {
    AdmobScript& a = adapter(s);
    a.InitializeAdmob("banner-unit", "interstitial-unit", "rewarded-unit", Pos::BannerBottomCenter);
    frames(1);
    ads->takeCalls();
    newLogTexts();
    return a;
  }
};

TEST_F(AdmobScriptTest, InitialisingRequestsABannerAnInterstitialAndARewardedAd) {
  AdmobScript& a = adapter();
  EXPECT_EQ(a.typeInfo()->field("bannerType")->get(a), json(0)) << "top centre until told";
  a.InitializeAdmob("b-unit", "i-unit", "r-unit", Pos::SmartBannerBottomLeft);
  auto calls = ads->takeCalls();
  // Each create is followed by its own load, which is why the unit ids are looked up at 0, 2 and 4
  // below.
  EXPECT_EQ(callNames(calls),
            (std::vector<std::string>{"admob.bannerCreate", "admob.bannerLoad",
                                      "admob.interstitialCreate", "admob.interstitialLoad",
                                      "admob.rewardedCreate", "admob.rewardedLoad"}));
  EXPECT_EQ(calls[0].args, json::array({"b-unit", "smart", "bottom-left"}));
  EXPECT_EQ(calls[2].args, json::array({"i-unit"}));
  EXPECT_EQ(calls[4].args, json::array({"r-unit"}));
  EXPECT_EQ(a.typeInfo()->field("bannerId")->get(a), json("b-unit"));
  // 11 is the stored value of SmartBannerBottomLeft, the last row of the table in the entry point
  // test.
  EXPECT_EQ(a.typeInfo()->field("bannerType")->get(a), json(11));
  // No load reports within the call that asked for it; the loaded lines, and the ready state
  // checked after them, need this frame.
  frames(1);
  EXPECT_EQ(newLogTexts(), (std::vector<std::string>{"HandleAdLoaded event received",
                                                     "HandleInterstitialLoaded event received",
                                                     "HandleRewardedAdLoaded event received"}));
  EXPECT_TRUE(a.IsInterstitialLoaded());
  EXPECT_TRUE(a.IsAdmobRewardedVideoLoaded());
}

// The frame after initialising matters: an interstitial or rewarded ad that is not loaded is
// neither shown nor replaced, and the count would fall short of six. The calls are read without
// taking them, so the start-up loads are still among them.
TEST_F(AdmobScriptTest, EveryLoadCarriesTheSameRequest) {
  AdmobScript& a = adapter();
  a.InitializeAdmob("b", "i", "r", Pos::BannerTopCenter);
  frames(1);
  a.ShowInterstitial();
  a.ShowRewardedAd();
  a.ShowBannerAtBottomRight();
  std::vector<AdCall> loads;
  for (auto& c : ads->calls())
    if (c.call.ends_with("Load")) loads.push_back(c);
  ASSERT_EQ(loads.size(), 6u) << "three at start-up, then one after each show and the banner";
  for (auto& c : loads) EXPECT_EQ(c.args, json::array({kRequest})) << c.call;
}

// Calls the entry points by name, as the engine's operations, so the test also fails if one is no
// longer registered. The smart values follow the standard ones in the same order of anchors, 6
// higher: bottom is 3 and smart bottom is 9.
TEST_F(AdmobScriptTest, EachBannerEntryPointRequestsItsSizeAndAnchor) {
  const std::tuple<const char*, int, const char*, const char*> cases[] = {
      {"ShowBannerAtTopCenter", 0, "320x50", "top"},
      {"ShowBannerAtTopRight", 1, "320x50", "top-right"},
      {"ShowBannerAtTopLeft", 2, "320x50", "top-left"},
      {"ShowBannerAtBottomCenter", 3, "320x50", "bottom"},
      {"ShowBannerAtBottomRight", 4, "320x50", "bottom-right"},
      {"ShowBannerAtBottomLeft", 5, "320x50", "bottom-left"},
      {"ShowSmartBannerAtTopCenter", 6, "smart", "top"},
      {"ShowSmartBannerAtTopRight", 7, "smart", "top-right"},
      {"ShowSmartBannerAtTopLeft", 8, "smart", "top-left"},
      {"ShowSmartBannerAtBottomCenter", 9, "smart", "bottom"},
      {"ShowSmartBannerAtBottomRight", 10, "smart", "bottom-right"},
      {"ShowSmartBannerAtBottomLeft", 11, "smart", "bottom-left"},
  };
  AdmobScript& a = initialized();
  for (const auto& [op, value, size, anchor] : cases) {
    ASSERT_TRUE(engine.callOperation(a, op)) << op;
    auto calls = ads->takeCalls();
    // The first row expects a destroy as well, because initialized() has already left a banner in
    // place. The check is fatal since calls[1] is read right after it.
    ASSERT_EQ(
        callNames(calls),
        (std::vector<std::string>{"admob.bannerDestroy", "admob.bannerCreate", "admob.bannerLoad"}))
        << op;
    EXPECT_EQ(calls[1].args, json::array({"banner-unit", size, anchor})) << op;
    EXPECT_EQ(a.typeInfo()->field("bannerType")->get(a), json(value)) << op;
  }
}

// No frame runs between the two requests, so the first of the two new views is destroyed while its
// load is still pending, and its loaded line must never appear. The replaced views are held in
// locals so that their handles can be compared afterwards.
TEST_F(AdmobScriptTest, TwoBannerRequestsInARowLeaveOneViewAtTheSecond) {
  AdmobScript& a = initialized();
  auto first = a.bannerView;
  a.ShowBannerAtTopLeft();
  auto second = a.bannerView;
  a.ShowSmartBannerAtBottomRight();
  auto calls = ads->takeCalls();
  auto destroys = callsNamed(calls, "admob", "bannerDestroy");
  ASSERT_EQ(destroys.size(), 2u);
  EXPECT_EQ(destroys[0].object, first->handle());
  EXPECT_EQ(destroys[1].object, second->handle());
  // Each request makes three calls, destroy, create and load, so indexes 3 and 4 are the start of
  // the second one.
  EXPECT_EQ(callNames(calls)[3], "admob.bannerDestroy") << "the old view goes before the new one";
  EXPECT_EQ(callNames(calls)[4], "admob.bannerCreate");
  frames(1);
  EXPECT_EQ(ads->state()["banner"], (json{{"visible", true},
                                          {"size", "smart"},
                                          {"anchor", "bottom-right"},
                                          {"adUnit", "banner-unit"}}));
  auto loaded = newLogTexts();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "HandleAdLoaded event received"), 1)
      << "only the view that is left reports";
}

// Hiding must not destroy the view, nor showing create or load one: the same pointer and exactly
// two calls prove it.
TEST_F(AdmobScriptTest, HideThenShowReusesTheSameView) {
  AdmobScript& a = initialized();
  auto view = a.bannerView;
  a.HideBanner();
  EXPECT_EQ(ads->state()["banner"]["visible"], false);
  a.ShowBanner();
  EXPECT_EQ(ads->state()["banner"]["visible"], true);
  EXPECT_EQ(a.bannerView, view);
  EXPECT_EQ(callNames(ads->takeCalls()),
            (std::vector<std::string>{"admob.bannerHide", "admob.bannerShow"}));
}

// The show, the destroy and the request for the next ad all happen before ShowInterstitial
// returns. The ad destroyed must be the one shown, hence the two handle checks; the new ad is
// ready only after a frame, so a second show straight away gives just the log line.
TEST_F(AdmobScriptTest, AShownInterstitialIsReplacedInTheSameCall) {
  AdmobScript& a = initialized();
  auto shown = a.interstitial;
  a.ShowInterstitial();
  auto calls = ads->takeCalls();
  EXPECT_EQ(callNames(calls),
            (std::vector<std::string>{"admob.interstitialShow", "admob.interstitialDestroy",
                                      "admob.interstitialCreate", "admob.interstitialLoad"}));
  EXPECT_EQ(calls[0].object, shown->handle());
  EXPECT_EQ(calls[1].object, shown->handle());
  EXPECT_NE(a.interstitial, shown);
  EXPECT_EQ(newLogTexts(), std::vector<std::string>{"HandleInterstitialOpened event received"});
  a.ShowInterstitial();
  EXPECT_EQ(newLogTexts(), std::vector<std::string>{"Interstitial is not ready yet"})
      << "the next one is still loading";
  EXPECT_TRUE(ads->takeCalls().empty());
  frames(1);
  EXPECT_TRUE(a.IsInterstitialLoaded());
}

// With no fill, each of the three loads fails once and logs it. The start-up calls are then
// dropped, and three rounds, each with a frame in which a retry could run, must add no call at
// all, only two "not ready" lines a round.
TEST_F(AdmobScriptTest, AFailedLoadIsNeverRetried) {
  OfflineAdsSettings s = rw::test::uncapped();
  s.admob = OfflineAdsSettings::Fill::NoFill;
  AdmobScript& a = adapter(s);
  a.InitializeAdmob("b", "i", "r", Pos::BannerTopCenter);
  frames(1);
  EXPECT_EQ(newLogTexts(),
            (std::vector<std::string>{
                "HandleFailedToReceiveAd event received with message: No fill",
                "HandleInterstitialFailedToLoad event received with message: No fill",
                "HandleRewardedAdFailedToLoad event received with message: No fill"}));
  ads->takeCalls();
  for (int i = 0; i < 3; ++i) {
    a.ShowInterstitial();
    a.ShowRewardedAd();
    frames(1);
  }
  EXPECT_TRUE(ads->takeCalls().empty()) << "no show and no new load";
  EXPECT_EQ(newLogTexts(), (std::vector<std::string>{
                               "Interstitial is not ready yet", "Rewarded ad is not ready yet",
                               "Interstitial is not ready yet", "Rewarded ad is not ready yet",
                               "Interstitial is not ready yet", "Rewarded ad is not ready yet"}));
}

// Unlike the interstitial, the shown rewarded ad gets no destroy call, since its events are still
// to come. They arrive in the next frame, when the adapter's field already holds the replacement,
// and are logged ahead of the replacement's loaded line.
TEST_F(AdmobScriptTest, AShownRewardedAdIsLetGoAndStillReportsItsReward) {
  AdmobScript& a = initialized();
  auto shown = a.rewardedAd;
  a.ShowRewardedAd();
  EXPECT_EQ(callNames(ads->takeCalls()),
            (std::vector<std::string>{"admob.rewardedShow", "admob.rewardedCreate",
                                      "admob.rewardedLoad"}))
      << "the old one is not destroyed";
  EXPECT_NE(a.rewardedAd, shown);
  frames(1);
  EXPECT_EQ(newLogTexts(),
            (std::vector<std::string>{"HandleRewardedAdOpening event received",
                                      "HandleRewardedAdRewarded event received for 10 coins",
                                      "HandleRewardedAdClosed event received",
                                      "HandleRewardedAdLoaded event received"}));
}

TEST_F(AdmobScriptTest, EventsThatNeedThePlayerWriteTheirLines) {
  OfflineAdsSettings s = rw::test::uncapped();
  // Full-screen ads now stay open until the test closes them, which puts the closing lines under
  // its control.
  s.autoCloseFullScreen = false;
  AdmobScript& a = initialized(s);
  ASSERT_TRUE(ads->clickBanner());
  // Shown through the ad itself: ShowInterstitial would destroy and replace it in the same call,
  // leaving nothing to close.
  a.interstitial->show();
  ASSERT_TRUE(ads->closeFullScreen(true));
  a.rewardedAd->show();
  // The first show has used the ad up, so the second brings out the failed-to-show line.
  a.rewardedAd->show();
  EXPECT_EQ(newLogTexts(),
            (std::vector<std::string>{
                "HandleAdOpened event received", "HandleAdLeftApplication event received",
                "HandleAdClosed event received", "HandleInterstitialOpened event received",
                "HandleInterstitialLeftApplication event received",
                "HandleInterstitialClosed event received", "HandleRewardedAdOpening event received",
                "HandleRewardedAdFailedToShow event received with message: The rewarded ad is not "
                "loaded"}));
}

TEST_F(AdmobScriptTest, RewardAmountsAreWrittenInPlainDecimalWithoutTrailingZeros) {
  const std::pair<double, const char*> cases[] = {{10, "10"},
                                                  {2.5, "2.5"},
                                                  {0.1, "0.1"},
                                                  {100000, "100000"},
                                                  {1e6, "1000000"},
                                                  {-3, "-3"},
                                                  {1.25e-7, "0.000000125"},
                                                  {1e22, "10000000000000000000000"}};
  AdmobScript& a = initialized();
  for (const auto& [amount, text] : cases) {
    a.HandleUserEarnedReward(*a.rewardedAd, {"coins", amount});
    EXPECT_EQ(newLogTexts(),
              std::vector<std::string>{std::string("HandleRewardedAdRewarded event received for ") +
                                       text + " coins"});
  }
  // The largest amount there is: all 309 digits.
  a.HandleUserEarnedReward(*a.rewardedAd, {"coins", std::numeric_limits<double>::max()});
  const std::vector<std::string> texts = newLogTexts();
  ASSERT_EQ(texts.size(), 1u);
  // Only the first 17 digits and the total length are compared, so the test does not depend on how
  // the remaining digits are filled in.
  EXPECT_EQ(texts[0].rfind("HandleRewardedAdRewarded event received for 17976931348623157", 0), 0u);
  EXPECT_EQ(texts[0].size(), std::string("HandleRewardedAdRewarded event received for ").size() +
                                 309 + std::string(" coins").size());
}

// Uses adapter(), so no ad exists yet. The entry points must cope with that silently: not even the
// "not ready" lines of an ad that is still loading are written.
TEST_F(AdmobScriptTest, BeforeInitialisingNothingHappens) {
  AdmobScript& a = adapter();
  a.ShowBanner();
  a.HideBanner();
  a.ShowInterstitial();
  a.ShowRewardedAd();
  EXPECT_TRUE(ads->calls().empty());
  EXPECT_TRUE(newLogTexts().empty());
}

TEST_F(AdmobScriptTest, TheSingleAdapterLivesOnAHolderThatSurvivesLoads) {
  install();
  engine.registerScene({0, "a", [](std::string&) { return [](Engine&) {}; }});
  engine.registerScene({1, "b", [](std::string&) { return [](Engine&) {}; }});
  // A scene is loaded before the adapter is first asked for, so the adapter comes into being while
  // scene "a" is current and has a scene change to outlive.
  ASSERT_TRUE(engine.loadSceneNow("0"));
  AdmobScript* a = AdmobScript::Instance();
  EXPECT_EQ(AdmobScript::Instance(), a);
  engine.loadScene(1);
  frames(1);
  // If the holder went away with its scene, Instance() would have to make a new adapter, and the
  // ads held by the old one would be lost.
  EXPECT_EQ(AdmobScript::Instance(), a);
  EXPECT_EQ(engine.findObject("AdmobScript"), &a->object());
  EXPECT_EQ(TypeRegistry::global().findStatic("AdmobScript._instance")->get(),
            (json{{"path", "/AdmobScript"}, {"type", "AdmobScript"}}));
}

// A handle field can be read but not written. Reading gives the number of the ad it holds; set
// answers with a non-empty text, which means refusal, and must leave the ad where it was.
TEST_F(AdmobScriptTest, HandleFieldsReadAsHandlesAndRefuseValues) {
  AdmobScript& a = initialized();
  const FieldInfo* f = a.typeInfo()->field("interstitial");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->get(a), (json{{"handle", a.interstitial->handle()}}));
  // Resolves nothing and is here because set takes a resolver: a handle is refused whatever a
  // resolver could find.
  struct NoRefs : RefResolver {
    std::string checkObject(const std::string&) override { return "none"; }
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
    std::string checkComponent(const std::string&, std::type_index) override { return "none"; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override { return {}; }
    std::shared_ptr<Template> resolveTemplate(const std::string&) override { return {}; }
  } none;
  EXPECT_NE(f->set(&a, json{{"handle", 3}}, none), "");
  EXPECT_NE(a.interstitial, nullptr);
  std::vector<std::string> names;
  for (auto* field : a.typeInfo()->fields()) names.push_back(field->name);
  // The order counts as well as the names: adding, renaming or moving a registered field needs a
  // change here too.
  EXPECT_EQ(names,
            (std::vector<std::string>{"bannerId", "interstitialId", "admobRewardedVideoId",
                                      "bannerView", "interstitial", "bannerType", "rewardedAd"}));
}

}  // namespace
