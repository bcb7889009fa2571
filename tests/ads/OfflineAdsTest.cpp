#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "platform/ads/OfflineAds.h"
#include "platform/core/AppServices.h"
#include "platform/core/Probe.h"

using namespace rw;
using nlohmann::json;
using rw::test::AdsFixture;
using rw::test::callNames;
using Fill = OfflineAdsSettings::Fill;
using LumoMode = OfflineAdsSettings::LumoMode;

// ---- The --ads list ----------------------------------------------------------------------------

struct GoodList {
  const char* list;
  Fill admob;
  Fill startapp;
  LumoMode lumo;
  lumo::ShowResult result;
};

TEST(OfflineAdsList, ParsesEveryNameAndKeepsDefaultsForTheRest) {
  const GoodList cases[] = {
      {"", Fill::Fill, Fill::Fill, LumoMode::Fill, lumo::ShowResult::Finished},
      {"admob=nofill", Fill::NoFill, Fill::Fill, LumoMode::Fill, lumo::ShowResult::Finished},
      {"admob=fill,startapp=nofill,lumo=unsupported,lumo-result=skipped", Fill::Fill, Fill::NoFill,
       LumoMode::Unsupported, lumo::ShowResult::Skipped},
      {"lumo=nofill, lumo-result=failed", Fill::Fill, Fill::Fill, LumoMode::NoFill,
       lumo::ShowResult::Failed},
      {"lumo-result=finished,startapp=fill", Fill::Fill, Fill::Fill, LumoMode::Fill,
       lumo::ShowResult::Finished},
  };
  for (const auto& c : cases) {
    OfflineAdsSettings s;
    s.admob = Fill::NoFill;  // every parse starts again from the defaults
    std::string error;
    ASSERT_TRUE(parseOfflineAds(c.list, s, error)) << c.list << ": " << error;
    EXPECT_EQ(s.admob, c.admob) << c.list;
    EXPECT_EQ(s.startapp, c.startapp) << c.list;
    EXPECT_EQ(s.lumo, c.lumo) << c.list;
    EXPECT_EQ(s.lumoResult, c.result) << c.list;
  }
}

TEST(OfflineAdsList, RefusesBadInputWithAReasonAndKeepsTheSettings) {
  const std::pair<const char*, const char*> cases[] = {
      {"admob=maybe", "admob=maybe: expected fill or nofill"},
      {"lumo=gone", "expected fill, nofill or unsupported"},
      {"startapp=unsupported", "expected fill or nofill"},
      {"lumo-result=won", "expected finished, skipped or failed"},
      {"facebook=fill", "unknown name \"facebook\""},
      {"admob", "is not name=value"},
      {"admob=fill,,lumo=fill", "is not name=value"},
      {"admob=fill,", "is not name=value"},
      {"admob=fill,admob=nofill", "admob is given twice"},
  };
  for (const auto& [list, reason] : cases) {
    OfflineAdsSettings s;
    s.lumo = LumoMode::Unsupported;
    std::string error;
    EXPECT_FALSE(parseOfflineAds(list, s, error)) << list;
    EXPECT_NE(error.find(reason), std::string::npos) << list << " -> " << error;
    EXPECT_EQ(s.lumo, LumoMode::Unsupported) << "settings untouched by " << list;
  }
}

TEST(OfflineAdsList, ConfigureSetsWhatInstallUses) {
  std::string error;
  ASSERT_TRUE(configureOfflineAds("admob=nofill,lumo-result=skipped", error));
  Engine engine;
  OfflineAds& ads = installOfflineAds(engine);
  EXPECT_EQ(ads.settings().admob, Fill::NoFill);
  EXPECT_EQ(ads.settings().lumoResult, lumo::ShowResult::Skipped);
  EXPECT_EQ(&installOfflineAds(engine), &ads) << "installed once";
  EXPECT_FALSE(configureOfflineAds("admob=often", error));
  EXPECT_EQ(offlineAdsSettings().admob, Fill::NoFill);
  ASSERT_TRUE(configureOfflineAds("", error));
  EXPECT_EQ(offlineAdsSettings().admob, Fill::Fill);
}

// ---- Loads and events --------------------------------------------------------------------------

class OfflineAdsTest : public AdsFixture {};

TEST_F(OfflineAdsTest, LoadsCompleteOneFrameLaterThroughTheEngine) {
  install();
  auto ad = ads->admob().createInterstitialAd("unit");
  int loaded = 0;
  ad->onAdLoaded.add([&](admob::InterstitialAd&, const AdNoArgs&) { ++loaded; });
  ad->loadAd({});
  EXPECT_FALSE(ad->isLoaded()) << "nothing completes inside the call";
  frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ad->isLoaded());
  ad->show();
  EXPECT_FALSE(ad->isLoaded()) << "loaded only until shown";
  EXPECT_EQ(ads->fullScreenCount(), 1u);
  frames(1);
  EXPECT_EQ(ads->fullScreenCount(), 0u) << "a headless full-screen ad closes the next frame";
}

TEST_F(OfflineAdsTest, NoFillFailsWithItsMessageAndLatencyDelaysLoads) {
  OfflineAdsSettings s;
  s.admob = Fill::NoFill;
  s.loadLatency = 0.1;
  install(s);
  auto banner = ads->admob().createBannerView("b", admob::AdSize::Standard, admob::AdPosition::Top);
  std::vector<std::string> failures;
  banner->onAdFailedToLoad.add([&](admob::BannerView&, const admob::AdFailedToLoadEventArgs& a) {
    failures.push_back(a.message);
  });
  banner->loadAd({});
  frames(5);  // 5/60 s < 0.1 s
  EXPECT_TRUE(failures.empty());
  frames(1);
  EXPECT_EQ(failures, (std::vector<std::string>{"No fill"}));
  EXPECT_EQ(ads->state()["banner"]["visible"], false);
}

TEST_F(OfflineAdsTest, DestroyedObjectsReportNothing) {
  install();
  auto banner = ads->admob().createBannerView("b", admob::AdSize::Smart, admob::AdPosition::Bottom);
  int events = 0;
  banner->onAdLoaded.add([&](admob::BannerView&, const AdNoArgs&) { ++events; });
  banner->loadAd({});
  banner->destroy();
  frames(2);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(ads->state()["banner"].is_null());
}

TEST_F(OfflineAdsTest, ProbeGivesTheCallsSinceThePreviousGetThenTheState) {
  install();
  const ProbeFn* probe = findProbe("ads");
  ASSERT_NE(probe, nullptr);
  auto banner = ads->admob().createBannerView("ca-unit", admob::AdSize::Standard,
                                              admob::AdPosition::BottomLeft);
  banner->loadAd(admob::AdRequestBuilder().addKeyword("game").build());
  frames(1);
  json first = (*probe)(engine);
  ASSERT_EQ(first["calls"].size(), 2u);
  EXPECT_EQ(first["calls"][0], (json{{"network", "admob"},
                                     {"call", "bannerCreate"},
                                     {"args", {"ca-unit", "320x50", "bottom-left"}}}));
  EXPECT_EQ(first["calls"][1]["args"][0]["keywords"], json::array({"game"}));
  EXPECT_EQ(first["banner"], (json{{"visible", true},
                                   {"size", "320x50"},
                                   {"anchor", "bottom-left"},
                                   {"adUnit", "ca-unit"}}));
  for (const char* key : {"interstitialLoaded", "rewardedLoaded", "startappReady", "lumoReady"})
    EXPECT_EQ(first[key], false) << key;
  banner->hide();
  json second = (*probe)(engine);
  EXPECT_EQ(second["calls"],
            json::array({{{"network", "admob"}, {"call", "bannerHide"}, {"args", json::array()}}}));
  EXPECT_EQ(second["banner"]["visible"], false);
  EXPECT_TRUE((*probe)(engine)["calls"].empty());

  Engine bare;
  EXPECT_EQ((*probe)(bare), OfflineAds::emptyProbe()) << "a run without offline networks";
}

TEST_F(OfflineAdsTest, LumoModesAndTheResultEveryShowReports) {
  struct Case {
    LumoMode mode;
    bool supported;
    bool readyAfterInit;
    lumo::ShowResult want;
  };
  const Case cases[] = {{LumoMode::Fill, true, true, lumo::ShowResult::Skipped},
                        {LumoMode::NoFill, true, false, lumo::ShowResult::Failed},
                        {LumoMode::Unsupported, false, false, lumo::ShowResult::Failed}};
  for (const auto& c : cases) {
    Engine e;
    OfflineAdsSettings s;
    s.lumo = c.mode;
    s.lumoResult = lumo::ShowResult::Skipped;
    OfflineAds& net = installOfflineAds(e, s);
    lumo::Service& service = net.lumo();
    EXPECT_EQ(service.isSupported(), c.supported);
    service.initialize("1234567", true);
    EXPECT_FALSE(service.isReady()) << "readiness comes a frame later";
    e.frame(1.f / 60);
    EXPECT_EQ(service.isReady(), c.readyAfterInit);
    std::vector<lumo::ShowResult> results;
    service.show("rewardedVideo", [&](lumo::ShowResult r) { results.push_back(r); });
    EXPECT_FALSE(service.isReady()) << "not ready while a video plays";
    EXPECT_TRUE(results.empty());
    e.frame(1.f / 60);
    EXPECT_EQ(results, std::vector<lumo::ShowResult>{c.want});
    e.frame(1.f / 60);
    EXPECT_EQ(service.isReady(), c.readyAfterInit) << "the next video has loaded";
    EXPECT_EQ(callNames(net.calls()), (std::vector<std::string>{"lumo.initialize", "lumo.show"}));
    EXPECT_EQ(net.calls()[0].args, json::array({"1234567", true}));
  }
}

TEST_F(OfflineAdsTest, StartAppObjectsShowOncePerLoadAndTheExitAdEndsTheGame) {
  install();
  auto ad = ads->startapp().createInterstitialAd();
  std::vector<std::string> events;
  ad->onAdShown.add([&](startapp::InterstitialAd&, const AdNoArgs&) { events.push_back("shown"); });
  ad->onAdVideoCompleted.add(
      [&](startapp::InterstitialAd&, const AdNoArgs&) { events.push_back("video"); });
  ad->onAdClosed.add(
      [&](startapp::InterstitialAd&, const AdNoArgs&) { events.push_back("closed"); });
  EXPECT_FALSE(ad->showAd(std::nullopt));
  ad->loadAd(startapp::AdType::Rewarded);
  frames(1);
  EXPECT_TRUE(ad->isReady());
  EXPECT_EQ(ads->state()["startappReady"], true);
  EXPECT_TRUE(ad->showAd("tag"));
  EXPECT_FALSE(ad->showAd("tag")) << "shown once per load";
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "video", "closed"}));

  ads->startapp().onBackPressed();
  EXPECT_FALSE(engine.app().quitRequested()) << "the exit ad is on screen";
  frames(1);
  EXPECT_TRUE(engine.app().quitRequested()) << "closed without a click";
}

TEST_F(OfflineAdsTest, AClickOnTheExitAdKeepsTheGameRunning) {
  OfflineAdsSettings s;
  s.autoCloseFullScreen = false;
  install(s);
  EXPECT_TRUE(ads->startapp().onBackPressed());
  frames(3);
  EXPECT_EQ(ads->fullScreenCount(), 1u) << "stays until the player closes it";
  EXPECT_TRUE(ads->closeFullScreen(true));
  EXPECT_FALSE(engine.app().quitRequested());
  EXPECT_FALSE(ads->closeFullScreen(false)) << "nothing left on screen";
}

TEST_F(OfflineAdsTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  install();
  auto ad = ads->admob().createRewardedAd("r");
  ad->onAdLoaded.add([](admob::RewardedAd&, const AdNoArgs&) { throw std::runtime_error("bad"); });
  ad->loadAd({});
  frames(1);
  EXPECT_TRUE(ad->isLoaded());
  auto log = rw::test::newLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().level, LogLevel::Error);
  EXPECT_NE(log.back().text.find("bad"), std::string::npos);
}
