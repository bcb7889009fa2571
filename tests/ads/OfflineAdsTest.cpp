/*
 * Checks the offline ad networks by themselves, with no AdsManager involved. The first tests parse
 * the settings list; the others create client objects, run frames and watch events, readiness and
 * the recorded calls. Nothing completes inside a client call: loads, closings and show results
 * arrive as the engine runs frames of 1/60 s, so the tests measure time by counting frames. The
 * list given to configureOfflineAds is kept for the whole process, so the test that changes it
 * sets the defaults again.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "platform/ads/OfflineAds.h"
#include "platform/core/AppServices.h"
#include "platform/core/Probe.h"

using namespace rw;
using nlohmann::json;
using rw::test::AdsFixture;
using rw::test::callNames;
using rw::test::uncapped;
using Fill = OfflineAdsSettings::Fill;
using LumoMode = OfflineAdsSettings::LumoMode;

// ---- The --ads list ----------------------------------------------------------------------------

struct GoodList {
  // The text to parse; the remaining members are the complete settings expected from it, including
  // the names that it leaves out.
  const char* list;
  Fill admob;
  Fill startapp;
  LumoMode lumo;
  lumo::ShowResult result;
};

TEST(OfflineAdsList, ParsesEveryNameAndKeepsDefaultsForTheRest) {
  // The empty list is valid and gives the defaults. A space after a comma is accepted, and the
  // names may come in any order.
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
  // The second text is a part to look for in the message, not all of it, so the wording around it
  // may change.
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
      {"cap=0/60", "expected off or ADS/SECONDS"},
      {"cap=1/0", "expected off or ADS/SECONDS"},
      {"cap=1/60s", "expected off or ADS/SECONDS"},
      {"cap=1/inf", "expected off or ADS/SECONDS"},
      {"cap=often", "expected off or ADS/SECONDS"},
  };
  for (const auto& [list, reason] : cases) {
    OfflineAdsSettings s;
    // A value that differs from the default, so both a reset and a half-applied list would be
    // noticed. In "admob=fill,admob=nofill" the first item is good, yet nothing of it may be kept.
    s.lumo = LumoMode::Unsupported;
    std::string error;
    EXPECT_FALSE(parseOfflineAds(list, s, error)) << list;
    EXPECT_NE(error.find(reason), std::string::npos) << list << " -> " << error;
    EXPECT_EQ(s.lumo, LumoMode::Unsupported) << "settings untouched by " << list;
  }
}

TEST(OfflineAdsList, TheCapIsOneFullScreenAdInTwoMinutesUnlessTheListSaysOtherwise) {
  // A cap is a number of ads and a span in seconds: "cap=2/300" allows two full-screen ads in 300
  // s. The seconds may have a fraction.
  const std::pair<const char*, FullScreenCap> cases[] = {
      {"", {1, 120}},
      {"admob=nofill", {1, 120}},
      {"cap=2/300", {2, 300}},
      {"lumo=fill, cap=1/30.5", {1, 30.5}},
      {"cap=off", FullScreenCap::none()},
  };
  for (const auto& [list, cap] : cases) {
    OfflineAdsSettings s;
    // Matches none of the expected caps, so a parse that leaves the cap alone fails, even for the
    // lists that do not mention it.
    s.cap = {5, 5};
    std::string error;
    ASSERT_TRUE(parseOfflineAds(list, s, error)) << list << ": " << error;
    EXPECT_EQ(s.cap, cap) << list;
  }
}

TEST(OfflineAdsList, ConfigureSetsWhatInstallUses) {
  std::string error;
  ASSERT_TRUE(configureOfflineAds("admob=nofill,lumo-result=skipped", error));
  Engine engine;
  // Installed without settings, so it takes those just configured.
  OfflineAds& ads = installOfflineAds(engine);
  EXPECT_EQ(ads.settings().admob, Fill::NoFill);
  EXPECT_EQ(ads.settings().lumoResult, lumo::ShowResult::Skipped);
  EXPECT_EQ(&installOfflineAds(engine), &ads) << "installed once";
  // A refused list must leave the configured settings as they were, which the next line reads
  // back.
  EXPECT_FALSE(configureOfflineAds("admob=often", error));
  EXPECT_EQ(offlineAdsSettings().admob, Fill::NoFill);
  // An empty list restores the defaults; without this the settings would carry over to later tests
  // in the same process.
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
  // The handler is added before the load is asked for, so the event cannot be missed.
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

// One full-screen ad in two seconds: while it holds, no other full-screen ad of any network
// fills, and everything fills again once it has passed. The exit ad does not count.
TEST_F(OfflineAdsTest, InsideTheCapNoFullScreenAdFillsUntilItLifts) {
  OfflineAdsSettings s;
  // Two seconds are 120 frames, short enough to step through to the end of the cap.
  s.cap = {1, 2.0};
  install(s);
  auto interstitial = ads->admob().createInterstitialAd("i");
  auto rewarded = ads->admob().createRewardedAd("r");
  auto startapp = ads->startapp().createInterstitialAd();
  // This one is shown to use up the cap. The four ads being watched stay unshown, so a change in
  // their readiness can only come from the cap.
  auto opener = ads->startapp().createInterstitialAd();
  interstitial->loadAd({});
  rewarded->loadAd({});
  startapp->loadAd(startapp::AdType::Automatic);
  opener->loadAd(startapp::AdType::Video);
  ads->lumo().initialize("1234567", false);
  frames(1);
  // Interstitial, rewarded ad, StartApp ad, Lumo.
  auto readiness = [&] {
    return std::vector<bool>{interstitial->isLoaded(), rewarded->isLoaded(), startapp->isReady(),
                             ads->lumo().isReady()};
  };
  const std::vector<bool> all(4, true), none(4, false);
  ASSERT_EQ(readiness(), all);

  // Opens the only ad that the cap allows and starts its two seconds.
  EXPECT_TRUE(opener->showAd(std::nullopt));
  EXPECT_EQ(ads->fullScreenCount(), 1u);
  frames(1);
  EXPECT_EQ(readiness(), none) << "loaded ads are held back inside the cap";
  EXPECT_EQ(ads->state()["lumoReady"], false);
  std::vector<std::string> failures;
  auto late = ads->admob().createInterstitialAd("i");
  late->onAdFailedToLoad.add([&](admob::InterstitialAd&, const admob::AdFailedToLoadEventArgs& a) {
    failures.push_back("admob " + a.message);
  });
  // A load asked for inside the cap fails with the ordinary "No fill", for AdMob and StartApp
  // alike, so a game cannot tell it from a network without ads.
  late->loadAd({});
  auto lateStartApp = ads->startapp().createInterstitialAd();
  lateStartApp->onAdLoadingFailed.add(
      [&](startapp::InterstitialAd&, const startapp::AdLoadingFailedArgs& a) {
        failures.push_back("startapp " + a.message);
      });
  lateStartApp->loadAd(startapp::AdType::Automatic);
  // AdMob's show returns nothing, so that these two were refused can only be seen from the
  // full-screen count below. StartApp answers with false, and Lumo reports Failed to its callback.
  interstitial->show();
  rewarded->show();
  EXPECT_FALSE(startapp->showAd("tag"));
  std::vector<lumo::ShowResult> results;
  ads->lumo().show("rewardedVideo", [&](lumo::ShowResult r) { results.push_back(r); });
  frames(1);
  EXPECT_EQ(ads->fullScreenCount(), 0u) << "nothing more came on screen";
  EXPECT_EQ(failures, (std::vector<std::string>{"admob No fill", "startapp No fill"}));
  EXPECT_EQ(results, std::vector<lumo::ShowResult>{lumo::ShowResult::Failed});

  // Two frames have run since the opener was shown, so this makes 117, and 117/60 s is 1.95 s. The
  // 5 frames that follow bring it to 122/60 s, about 2.03 s, just past the cap.
  frames(115);  // 1.95 s after the first ad opened
  EXPECT_EQ(readiness(), none);
  frames(5);
  // The ads loaded earlier were only held back: the refused shows did not use them up, and they
  // are ready again without a new load.
  EXPECT_EQ(readiness(), all) << "the cap has lifted";
  EXPECT_FALSE(late->isLoaded()) << "a load that failed stays failed";
  ads->startapp().onBackPressed();
  EXPECT_EQ(ads->fullScreenAds().at(0).kind, "exit");
  EXPECT_EQ(readiness(), all) << "the exit ad is not counted";
}

// Lumo keeps its videos coming by itself: the one after a show waits for the cap to lift.
TEST_F(OfflineAdsTest, LumosNextVideoComesAsTheCapLifts) {
  // The same loop must show one video under the first cap and two under the second, so it is the
  // cap and not the loading time that sets the count.
  for (const FullScreenCap cap : {FullScreenCap{1, 1.0}, FullScreenCap{2, 1.0}}) {
    Engine e;
    OfflineAdsSettings s;
    s.cap = cap;
    lumo::Service& lumo = installOfflineAds(e, s).lumo();
    lumo.initialize("1234567", false);
    e.frame(1.f / 60);
    int shown = 0;
    // Shows a video whenever one is ready. The first opens at once, and 57 frames are 0.95 s, so
    // the loop ends just before that show leaves the one-second cap.
    for (int frame = 0; frame < 57; ++frame) {  // 0.95 s
      if (lumo.isReady()) {
        lumo.show("rewardedVideo", nullptr);
        ++shown;
      }
      e.frame(1.f / 60);
    }
    EXPECT_EQ(shown, cap.ads) << cap.ads << " in the cap";
    // 57 and 6 frames make 63, or 1.05 s after the first show. No call asks for the next video; it
    // becomes ready by itself.
    e.runFrames(6, 1.f / 60);
    EXPECT_TRUE(lumo.isReady()) << cap.ads << " in the cap: the cap has lifted";
  }
}

TEST_F(OfflineAdsTest, NoFillFailsWithItsMessageAndLatencyDelaysLoads) {
  OfflineAdsSettings s;
  s.admob = Fill::NoFill;
  // At 60 frames a second 0.1 s is six frames: after five the load must still be pending, and the
  // sixth delivers the failure.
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
  // A banner that got no ad is still listed in the state, but not as visible.
  EXPECT_EQ(ads->state()["banner"]["visible"], false);
}

TEST_F(OfflineAdsTest, DestroyedObjectsReportNothing) {
  install();
  auto banner = ads->admob().createBannerView("b", admob::AdSize::Smart, admob::AdPosition::Bottom);
  int events = 0;
  banner->onAdLoaded.add([&](admob::BannerView&, const AdNoArgs&) { ++events; });
  banner->loadAd({});
  // Destroyed while its load is still pending; when that load comes due the handler may not run,
  // and the state has no banner any more.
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
  // Each get takes the recorded calls with it, so the next one holds only newer calls. The state
  // next to them is always the current one.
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
  // Only a banner was loaded, so no full-screen ad may be reported as ready.
  for (const char* key : {"interstitialLoaded", "rewardedLoaded", "startappReady", "lumoReady"})
    EXPECT_EQ(first[key], false) << key;
  banner->hide();
  json second = (*probe)(engine);
  EXPECT_EQ(second["calls"],
            json::array({{{"network", "admob"}, {"call", "bannerHide"}, {"args", json::array()}}}));
  EXPECT_EQ(second["banner"]["visible"], false);
  // Nothing was called since the last get. The calls are gone, although the banner is still there.
  EXPECT_TRUE((*probe)(engine)["calls"].empty());

  // The probe is found by name and works on any engine, so it also has to answer for one without
  // the networks.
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
  // Skipped is configured for all three modes, but only a network that fills reports it. The other
  // two answer Failed, so a caller gets its result in every mode.
  const Case cases[] = {{LumoMode::Fill, true, true, lumo::ShowResult::Skipped},
                        {LumoMode::NoFill, true, false, lumo::ShowResult::Failed},
                        {LumoMode::Unsupported, false, false, lumo::ShowResult::Failed}};
  for (const auto& c : cases) {
    Engine e;
    // Without a cap the next video can load straight after the first, which the last readiness
    // check needs.
    OfflineAdsSettings s = uncapped();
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
    // Called whether or not a video is ready, since even an unsupported service has to call back,
    // and not before the next frame.
    service.show("rewardedVideo", [&](lumo::ShowResult r) { results.push_back(r); });
    EXPECT_FALSE(service.isReady()) << "not ready while a video plays";
    EXPECT_TRUE(results.empty());
    e.frame(1.f / 60);
    EXPECT_EQ(results, std::vector<lumo::ShowResult>{c.want});
    // The previous frame ended the video; this one completes the load of the next. Lumo does that
    // without a client call, so the trace holds only initialize and show.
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
  // Nothing has been loaded yet, so the show is refused and no event may follow from it.
  EXPECT_FALSE(ad->showAd(std::nullopt));
  ad->loadAd(startapp::AdType::Rewarded);
  frames(1);
  EXPECT_TRUE(ad->isReady());
  EXPECT_EQ(ads->state()["startappReady"], true);
  EXPECT_TRUE(ad->showAd("tag"));
  // The first show used up the load. Another loadAd would be needed before this object could be
  // shown again.
  EXPECT_FALSE(ad->showAd("tag")) << "shown once per load";
  frames(1);
  // The order matters to handlers: the video is reported as completed before the ad closes. The
  // refused shows have added no events.
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "video", "closed"}));

  // The exit ad comes up first and the quit request waits until it closes, which happens by itself
  // on the next frame.
  ads->startapp().onBackPressed();
  EXPECT_FALSE(engine.app().quitRequested()) << "the exit ad is on screen";
  frames(1);
  EXPECT_TRUE(engine.app().quitRequested()) << "closed without a click";
}

TEST_F(OfflineAdsTest, AClickOnTheExitAdKeepsTheGameRunning) {
  OfflineAdsSettings s;
  // Full-screen ads now stay open until the test closes them, so it can choose how the exit ad
  // ends.
  s.autoCloseFullScreen = false;
  install(s);
  EXPECT_TRUE(ads->startapp().onBackPressed());
  frames(3);
  EXPECT_EQ(ads->fullScreenCount(), 1u) << "stays until the player closes it";
  // The argument says that the ad was clicked. A click takes the player to the ad and cancels the
  // exit, while closing without one would request the quit.
  EXPECT_TRUE(ads->closeFullScreen(true));
  EXPECT_FALSE(engine.app().quitRequested());
  EXPECT_FALSE(ads->closeFullScreen(false)) << "nothing left on screen";
}

TEST_F(OfflineAdsTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  install();
  auto ad = ads->admob().createRewardedAd("r");
  // Throws from inside the event, which the engine's frame delivers; the exception must be caught
  // before it leaves that frame.
  ad->onAdLoaded.add([](admob::RewardedAd&, const AdNoArgs&) { throw std::runtime_error("bad"); });
  ad->loadAd({});
  frames(1);
  // The failing handler does not undo the load. The exception's own text has to appear in the
  // logged error, so the cause can be found.
  EXPECT_TRUE(ad->isLoaded());
  auto log = rw::test::newLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().level, LogLevel::Error);
  EXPECT_NE(log.back().text.find("bad"), std::string::npos);
}
