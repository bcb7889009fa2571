/*
 * Runs AdsManager against the offline networks and checks which client calls it makes, in what
 * order, and what it writes to the log. A typical test starts a manager, runs frames so that its
 * loads complete, empties the call trace and the log, then calls one entry point and reads both
 * again. Loads, shows that follow them and results arrive on later frames, so assertions are often
 * split around a frame. The log is one record for the whole process, which is why it is emptied
 * just before the step under test. Tests that loop over cases build a new Engine for each, so
 * readiness and earlier shows do not carry over.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"
#include "ads/AdmobScript.h"
#include "ads/AdsManager.h"
#include "ads/AdsModule.h"
#include "platform/core/AppServices.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/TypeBuilder.h"

using namespace rw;
using nlohmann::json;
using rw::test::callNames;
using rw::test::callsNamed;
using rw::test::newLog;
using rw::test::newLogTexts;
using Fill = OfflineAdsSettings::Fill;
using LumoMode = OfflineAdsSettings::LumoMode;

namespace {

// Asks for the manager while the scene is still being created, as a component that comes
// before the manager in the start scene may.
class EarlyCaller : public Behaviour {
 public:
  // Filled during onCreate and compared later with the manager found in the scene; it stays null
  // if Instance() has nothing to offer at that moment.
  AdsManager* seen = nullptr;
  void onCreate() override { seen = AdsManager::Instance(); }
};

// The modules this test runs on, then its own behaviours.
void registerTypes() {
  // The suite's own SetUpTestSuite hides the fixture's, so the ads types have to be registered
  // from here as well.
  registerAdsTypes();
  RW_REGISTER_TYPE(EarlyCaller, Behaviour, nullptr);
}

// Adds the two scenes and a ready-made started manager to the shared fixture. Tests that need
// other settings for each case use their own Engine and leave the fixture's one idle.
class AdsManagerTest : public rw::test::AdsFixture {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  // A start scene (0) with the manager, a race scene (1) without one.
  void registerScenes() {
    // The outer function only hands back a builder; the objects appear when the builder runs on
    // the engine. Each load of scene 0 therefore creates another AdsManager, which the
    // single-instance test relies on.
    engine.registerScene({0, "start", [](std::string&) {
                            return [](Engine& e) {
                              e.createObject("Ads")->addComponent<AdsManager>();
                            };
                          }});
    engine.registerScene(
        {1, "race", [](std::string&) { return [](Engine& e) { e.createObject("Boat"); }; }});
  }
  // The manager started, every network's loads completed, and the trace and log read.
  AdsManager& started(const OfflineAdsSettings& s = rw::test::uncapped()) {
    // The networks go in before the scene is loaded, so they are there when the manager starts on
    // the first frame.
    install(s);
    registerScenes();
    EXPECT_TRUE(engine.loadSceneNow("0"));
    // The manager starts and asks for its loads in the first frame; the second completes them.
    // With one frame no network would be ready yet.
    frames(2);
    AdsManager* m = AdsManager::Instance();
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_NE(m, nullptr);
    // Drops the start-up calls and lines, so a test sees only what its own steps cause.
    ads->takeCalls();
    newLog();
    return *m;
  }
  // Chooses which networks have an ad to show. NoFill still lets a network start, but its loads
  // fail, so it does not become ready: readiness(true, false, false) leaves Lumo as the only one.
  // The cap is off, so an earlier show does not change the answer.
  static OfflineAdsSettings readiness(bool lumo, bool admob, bool startapp) {
    OfflineAdsSettings s = rw::test::uncapped();
    s.lumo = lumo ? LumoMode::Fill : LumoMode::NoFill;
    s.admob = admob ? Fill::Fill : Fill::NoFill;
    s.startapp = startapp ? Fill::Fill : Fill::NoFill;
    return s;
  }
};

// ---- Start-up ---------------------------------------------------------------------------------

TEST_F(AdsManagerTest, StartUpStartsTheThreeNetworksInOrder) {
  install();
  registerScenes();
  ASSERT_TRUE(engine.loadSceneNow("0"));
  AdsManager* m = AdsManager::Instance();
  ASSERT_NE(m, nullptr);
  // Set between the scene load and the first frame: the manager already exists, but start-up has
  // yet to read its fields. The last recorded call must carry both values.
  m->LumoGameId = "7654321";
  m->IsLumoTestAds = true;
  frames(1);
  auto calls = ads->takeCalls();
  EXPECT_EQ(
      callNames(calls),
      (std::vector<std::string>{"startapp.consent", "startapp.interstitialCreate", "startapp.load",
                                "startapp.load", "startapp.load", "startapp.load", "startapp.load",
                                "startapp.splash", "admob.bannerCreate", "admob.bannerLoad",
                                "admob.interstitialCreate", "admob.interstitialLoad",
                                "admob.rewardedCreate", "admob.rewardedLoad", "lumo.initialize"}));
  EXPECT_EQ(calls[0].args[0], "pas");
  EXPECT_EQ(calls[0].args[1], true);
  // The bound separates units: a time in seconds is around 1.7 billion today and would fail, while
  // one in milliseconds is a thousand times larger and passes.
  const int64_t ts = calls[0].args[2].get<int64_t>();
  EXPECT_GT(ts, int64_t{1'600'000'000'000}) << "milliseconds since 1970, UTC";
  std::vector<json> types;
  // Call 0 is the consent and call 1 creates the object, so calls 2 to 6 are its five loads. The
  // indexes used below follow the list above, and a change in start-up order shifts them.
  for (int i = 2; i < 7; ++i) {
    types.push_back(calls[i].args[0]);
    EXPECT_EQ(calls[i].object, calls[1].object) << "five loads on the one shared object";
  }
  EXPECT_EQ(types,
            (std::vector<json>{"automatic", "fullscreen", "offerwall", "rewarded", "video"}));
  // The object that start-up created is the one kept in StartAppAllAds, which later answers
  // whether StartApp has an ad.
  EXPECT_EQ(calls[1].object, m->StartAppAllAds->handle());
  EXPECT_EQ(calls[7].args, json::array({"blaze"}));
  EXPECT_EQ(calls[8].args,
            json::array({"ca-app-pub-3940256099942544/6300978111", "320x50", "bottom"}))
      << "bannerSizePos starts at the bottom centre";
  EXPECT_EQ(calls[12].args, json::array({"ca-app-pub-3940256099942544/5224354917"}));
  EXPECT_EQ(calls[14].args, json::array({"7654321", true}));
  // The loads were only asked for in the first frame; readiness of all four shows after one more.
  frames(1);
  json state = ads->state();
  for (const char* key : {"interstitialLoaded", "rewardedLoaded", "startappReady", "lumoReady"})
    EXPECT_EQ(state[key], true) << key;
}

TEST_F(AdsManagerTest, UnsupportedLumoIsLeftUninitialised) {
  OfflineAdsSettings s;
  s.lumo = LumoMode::Unsupported;
  started(s);
  EXPECT_TRUE(callsNamed(ads->calls(), "lumo", "initialize").empty());
}

// With test ads on, the units set in the scene must be replaced before the first create call; with
// them off they must reach AdMob unchanged.
TEST_F(AdsManagerTest, TestAdsOverrideTheSceneUnitsBeforeTheAdapterStarts) {
  for (bool testAds : {false, true}) {
    Engine e;
    OfflineAds& net = installOfflineAds(e, {});
    auto* m = e.createObject("Ads")->addComponent<AdsManager>();
    // The fields are set before the engine runs its first frame, as values from a scene would be,
    // because the manager creates its ads in that frame.
    m->IsAdmobTestAds = testAds;
    m->bannerId = "scene-banner";
    m->interstitialId = "scene-interstitial";
    m->admobRewardedVideoId = "scene-rewarded";
    e.frame(1.f / 60);
    // Gives the ad unit passed to the first call of that name. at(0) throws when the call was not
    // made, which gtest reports as a failure of this test.
    auto unit = [&](const char* call) {
      return callsNamed(net.calls(), "admob", call).at(0).args[0];
    };
    if (testAds) {
      EXPECT_EQ(unit("bannerCreate"), "ca-app-pub-3940256099942544/6300978111");
      EXPECT_EQ(unit("interstitialCreate"), "ca-app-pub-3940256099942544/1033173712");
      EXPECT_EQ(unit("rewardedCreate"), "ca-app-pub-3940256099942544/5224354917");
      // The override is written into the field itself, not just passed on, so a banner created
      // later from bannerId also uses the test unit.
      EXPECT_EQ(m->bannerId, "ca-app-pub-3940256099942544/6300978111");
    } else {
      EXPECT_EQ(unit("bannerCreate"), "scene-banner");
      EXPECT_EQ(unit("interstitialCreate"), "scene-interstitial");
      EXPECT_EQ(unit("rewardedCreate"), "scene-rewarded");
    }
  }
}

// ---- Chains -----------------------------------------------------------------------------------

struct Chain {
  // The name under which the operation is called through the engine, so the table can drive every
  // chain with the same code.
  const char* entryPoint;
  // Written in the notation of showOf, because the expected entry is compared with its result as
  // it stands.
  std::vector<const char*> order;    // networks tried, first first
  std::vector<std::string> noneLog;  // what is written when none is ready
};

// What each network's show looks like in the trace, for the rewarded and the plain chains.
std::string showOf(const std::vector<AdCall>& calls) {
  // Joins the shows with a plus sign, so an entry point that shows two ads gives something like
  // "admob:interstitial+startapp" and cannot equal a single expected name. Calls that are not
  // shows, such as the reload after one, add nothing.
  std::string out;
  for (auto& c : calls) {
    std::string shown;
    // The placement is part of the name, so a chain that picks Lumo but passes the wrong placement
    // also fails.
    if (c.network == "lumo" && c.call == "show") shown = "lumo:" + c.args[0].get<std::string>();
    if (c.network == "admob" && c.call == "interstitialShow") shown = "admob:interstitial";
    if (c.network == "admob" && c.call == "rewardedShow") shown = "admob:rewarded";
    // StartApp is recognised by the creation of a new object, because its show call comes a frame
    // later, once that object has loaded.
    if (c.network == "startapp" && c.call == "interstitialCreate") shown = "startapp";
    if (!shown.empty()) out += (out.empty() ? "" : "+") + shown;
  }
  return out;
}

// Runs every chain against all eight combinations of ready networks. The expected network is
// worked out from the chain's order, and exactly that one must be shown.
TEST_F(AdsManagerTest, EveryChainShowsTheFirstReadyNetworkOnly) {
  const std::vector<Chain> chains = {
      {"ShowLumoOrInterstitialAd",
       {"lumo:rewardedVideo", "admob:interstitial"},
       {"Interstitial is not ready yet"}},
      {"ShowInterstitialOrLumoAd", {"admob:interstitial", "lumo:rewardedVideo"}, {}},
      {"ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded",
       {"lumo:", "admob:rewarded", "startapp"},
       {" Rewarded Ad is not Loaded. "}},
      {"ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded",
       {"admob:rewarded", "lumo:", "startapp"},
       {" Rewarded Ad is not Loaded. "}},
      {"ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded",
       {"startapp", "admob:rewarded", "lumo:"},
       {" Rewarded Ad is not Loaded. "}},
  };
  for (const Chain& chain : chains) {
    for (int mask = 0; mask < 8; ++mask) {
      // Bit 1 stands for Lumo, 2 for AdMob and 4 for StartApp. Mask 5, for example, makes Lumo and
      // StartApp ready: the chain that starts with StartApp must then show "startapp", and the one
      // that starts with Lumo "lumo:".
      const bool lumo = mask & 1, admob = mask & 2, startapp = mask & 4;
      auto ready = [&](const std::string& shown) {
        if (shown.starts_with("lumo")) return lumo;
        if (shown.starts_with("admob")) return admob;
        return startapp;
      };
      // Stays empty when no network of the chain is ready. The first two chains do not include
      // StartApp, so mask 4 also expects no show from them.
      std::string want;
      for (const char* n : chain.order)
        if (ready(n)) {
          want = n;
          break;
        }
      // A new engine for each combination, as a show uses up the ad and would change what the next
      // combination finds ready.
      Engine e;
      OfflineAds& net = installOfflineAds(e, readiness(lumo, admob, startapp));
      auto* m = e.createObject("Ads")->addComponent<AdsManager>();
      e.runFrames(2, 1.f / 60);
      net.takeCalls();
      newLog();
      const std::string label = std::string(chain.entryPoint) + " lumo=" + (lumo ? "1" : "0") +
                                " admob=" + (admob ? "1" : "0") +
                                " startapp=" + (startapp ? "1" : "0");
      ASSERT_TRUE(e.callOperation(*m, chain.entryPoint)) << label;
      auto calls = net.takeCalls();
      EXPECT_EQ(showOf(calls), want) << label;
      auto log = newLogTexts();
      // Only the case with nothing ready has a fixed log. An empty noneLog means that the chain
      // must stay silent.
      if (want.empty()) {
        EXPECT_EQ(log, chain.noneLog) << label;
      }
      if (want == "startapp") {
        // The shared object only answered the question; the video comes from a new object.
        e.frame(1.f / 60);
        // The load was asked for inside the entry point, so the show belongs to the following
        // frame. It must be on the object created by this call and not on the shared one.
        auto shows = callsNamed(net.takeCalls(), "startapp", "show");
        ASSERT_EQ(shows.size(), 1u) << label;
        EXPECT_EQ(shows[0].object, callsNamed(calls, "startapp", "interstitialCreate")[0].object);
        EXPECT_NE(shows[0].object, m->StartAppAllAds->handle()) << label;
        EXPECT_EQ(shows[0].args, json::array({nullptr})) << "rewarded videos carry no tag";
      }
    }
  }
}

TEST_F(AdsManagerTest, WithNoNetworkReadyTheInterstitialChainWritesOneLineAndShowsNothing) {
  AdsManager& m = started(readiness(false, false, false));
  m.ShowLumoOrInterstitialAd();
  m.ShowInterstitialOrLumoAd();
  auto log = newLog();
  // Two chains were called but one line is expected: the chain that starts with Lumo ends in
  // AdMob's interstitial, which reports that it is not ready, while the other one gives up
  // silently.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "Interstitial is not ready yet");
  EXPECT_EQ(log[0].level, LogLevel::Info);
  // Asking a network whether it is ready leaves no entry in the trace, so falling through a whole
  // chain records nothing.
  EXPECT_TRUE(ads->takeCalls().empty());
}

// The single AdMob rewarded entry point and the rewarded chain word the same situation
// differently, and the chain's text has a space at each end. The texts are compared exactly, so
// any tidying of them shows up here.
TEST_F(AdsManagerTest, NotReadyLinesOfTheDirectEntryPoints) {
  AdsManager& m = started(readiness(false, false, false));
  m.ShowInterstitialAd();
  m.ShowAdmobRewardedVideoAd();
  m.ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded();
  auto log = newLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "Interstitial is not ready yet");
  EXPECT_EQ(log[1].text, "Rewarded ad is not ready yet");
  EXPECT_EQ(log[2].text, " Rewarded Ad is not Loaded. ");
  EXPECT_EQ(log[2].level, LogLevel::Info);
}

TEST_F(AdsManagerTest, ShowingReloadsAndTheNextShowWaitsForIt) {
  // Needs the uncapped settings that started() uses by default; under the normal cap the second
  // show would be held back whatever had been reloaded.
  AdsManager& m = started();
  m.ShowInterstitialOrLumoAd();
  EXPECT_EQ(showOf(ads->takeCalls()), "admob:interstitial");
  // No frame has run since the first show, so AdMob's reload is still pending and the chain moves
  // on to Lumo.
  m.ShowInterstitialOrLumoAd();
  EXPECT_EQ(showOf(ads->takeCalls()), "lumo:rewardedVideo") << "AdMob's next one is loading";
  // One frame completes the reload, and AdMob is first in line again.
  frames(1);
  m.ShowInterstitialOrLumoAd();
  EXPECT_EQ(showOf(ads->takeCalls()), "admob:interstitial");
}

// ---- StartApp flows ---------------------------------------------------------------------------

TEST_F(AdsManagerTest, StartAppInterstitialShowsTheObjectItCreatedWithItsTag) {
  // The entry point creates an object and loads it; the show is made when the load reports
  // success. That is why the first trace holds no show and the second one does.
  AdsManager& m = started();
  m.ShowStartAppInterstitial();
  auto calls = ads->takeCalls();
  ASSERT_EQ(callNames(calls),
            (std::vector<std::string>{"startapp.interstitialCreate", "startapp.load"}));
  EXPECT_EQ(calls[1].args, json::array({"automatic"}));
  // Kept so that the show a frame later can be matched to this very object.
  const uint64_t created = calls[0].object;
  frames(1);
  auto shows = callsNamed(ads->takeCalls(), "startapp", "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].object, created);
  EXPECT_EQ(shows[0].args, json::array({"myTag"}));
  // An object is ready only until it is shown, so being ready still proves that the shared one was
  // not used.
  EXPECT_TRUE(m.StartAppAllAds->isReady()) << "the shared object is never shown";
  // One more frame lets the ad close, so the log holds the shown line and the closed line in that
  // order.
  frames(1);
  EXPECT_EQ(newLogTexts(), (std::vector<std::string>{"Lumo::RaiseAdShown", "Lumo::RaiseAdClosed"}));
}

TEST_F(AdsManagerTest, StartAppInterstitialLogsAFailedLoad) {
  // Lumo and AdMob are ready here to prove that a failed StartApp load does not fall back on them:
  // the only result is one line with the network's message at its end.
  AdsManager& m = started(readiness(true, true, false));
  m.ShowStartAppInterstitial();
  frames(1);
  EXPECT_EQ(newLogTexts(), std::vector<std::string>{"Lumo::RaiseAdLoadingFailed No fill"});
  EXPECT_TRUE(callsNamed(ads->takeCalls(), "startapp", "show").empty());
}

TEST_F(AdsManagerTest, StartAppRewardedVideoShowsItsOwnObjectAndLogsNoFailure) {
  AdsManager& m = started();
  m.ShowStartAppRewardedVideo();
  auto calls = ads->takeCalls();
  // Call 0 creates the object and call 1 loads it, this time asking for a rewarded video and not
  // the automatic type.
  EXPECT_EQ(calls[1].args, json::array({"rewarded"}));
  // The first frame completes the load and starts the video; the second delivers its completion.
  frames(2);
  auto shows = callsNamed(ads->takeCalls(), "startapp", "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].object, calls[0].object);
  // The completion is the only line. The shown and closed lines of the interstitial flow are not
  // written for a rewarded video.
  EXPECT_EQ(newLogTexts(), std::vector<std::string>{"VideoCompleted"});
}

// Differs from the interstitial flow, which logs a failed load: here the failure leaves no line
// and no show, even though both other networks are ready.
TEST_F(AdsManagerTest, AFailedStartAppRewardedLoadShowsAndSaysNothing) {
  AdsManager& m = started(readiness(true, true, false));
  m.ShowStartAppRewardedVideo();
  frames(2);
  EXPECT_TRUE(newLog().empty());
  EXPECT_TRUE(callsNamed(ads->takeCalls(), "startapp", "show").empty());
}

TEST_F(AdsManagerTest, ExitAdHandsOverToTheBackPress) {
  AdsManager& m = started();
  m.ShowStartAppSplashAndQuite();
  EXPECT_EQ(callNames(ads->takeCalls()), std::vector<std::string>{"startapp.backPress"});
  EXPECT_FALSE(engine.app().quitRequested()) << "the manager does not quit by itself";
  // The offline exit ad closes by itself on the next frame. Closing without a click is what ends
  // the game, so the quit request comes from the network's side and not from the manager.
  frames(1);
  EXPECT_TRUE(engine.app().quitRequested()) << "the exit ad closed without a click";
}

// ---- Banners ----------------------------------------------------------------------------------

TEST_F(AdsManagerTest, StartAppBannersOnlyHideTheAdmobBanner) {
  AdsManager& m = started();
  m.ShowStartAppBannerAtTopCenter();
  EXPECT_EQ(callNames(ads->takeCalls()), std::vector<std::string>{"admob.bannerHide"});
  // Brings the AdMob banner back, so that the second hide starts from a visible banner as the
  // first one did.
  m.ShowBanner();
  m.ShowStartAppBannerAtBottomCenter();
  EXPECT_EQ(callNames(ads->takeCalls()),
            (std::vector<std::string>{"admob.bannerShow", "admob.bannerHide"}));
  m.HideStartAppBanner();
  // Hiding the StartApp banner makes no client call at all, so the AdMob banner stays hidden until
  // ShowBanner is called.
  EXPECT_TRUE(ads->takeCalls().empty());
  EXPECT_EQ(ads->state()["banner"]["visible"], false);
}

TEST_F(AdsManagerTest, PositionedBannersLeaveBannerSizePosAlone) {
  AdsManager& m = started();
  m.ShowBannerAtTopCenter();
  // A positioned banner is created anew and loads on the next frame, after which the state gives
  // its anchor. The field keeps the position chosen in the scene.
  frames(1);
  EXPECT_EQ(ads->state()["banner"]["anchor"], "top");
  EXPECT_EQ(m.bannerSizePos, AdsManager::BannerSizeAndPosition::BannerBottomCenter);
}

// ---- Lumo outcomes ----------------------------------------------------------------------------

TEST_F(AdsManagerTest, EachLumoOutcomeWritesItsLine) {
  const std::tuple<const char*, LogLevel, const char*> cases[] = {
      {"failed", LogLevel::Error, "Video failed to show"},
      {"skipped", LogLevel::Warning, "Video was skipped - Do NOT reward the player"},
      {"finished", LogLevel::Info, "Video completed - Offer a reward to the player"},
  };
  for (const auto& [result, level, text] : cases) {
    // Both entry points must end in the same handling of the result; only the placement they pass
    // differs.
    for (const char* entry : {"ShowAd", "ShowRewardedAd"}) {
      OfflineAdsSettings s;
      std::string error;
      // Parsing starts from the defaults, so the normal cap applies. It does not get in the way
      // because each case makes one show on its own engine.
      ASSERT_TRUE(parseOfflineAds(std::string("lumo-result=") + result, s, error));
      Engine e;
      OfflineAds& net = installOfflineAds(e, s);
      auto* m = e.createObject("Ads")->addComponent<AdsManager>();
      e.runFrames(2, 1.f / 60);
      newLog();
      ASSERT_TRUE(e.callOperation(*m, entry));
      // The result of a show is reported on the next frame, not inside the call.
      e.frame(1.f / 60);
      auto log = newLog();
      ASSERT_EQ(log.size(), 1u) << entry << " " << result;
      EXPECT_EQ(log[0].level, level);
      EXPECT_EQ(log[0].text, text);
      EXPECT_EQ(callsNamed(net.calls(), "lumo", "show").at(0).args[0],
                std::string(entry) == "ShowAd" ? "rewardedVideo" : "")
          << "the plain video uses placementId, the rewarded one the designer's placement";
    }
  }
}

// ---- The single instance ----------------------------------------------------------------------

TEST_F(AdsManagerTest, OneManagerForTheWholeRunAcrossSceneLoads) {
  AdsManager& first = started();
  // A Ref can tell that its object has been destroyed, which the plain reference cannot.
  Ref<AdsManager> firstRef(&first);
  // loadScene only asks for the change, which the next frame carries out, whereas loadSceneNow
  // loads before it returns.
  engine.loadScene(1);
  frames(1);
  ASSERT_TRUE(firstRef) << "kept across loads";
  engine.loadScene(0);  // back through the start scene, which brings a second manager
  frames(1);
  // The extra frame gives the second manager time to be removed before the managers are counted,
  // and would also expose a second start-up.
  frames(1);
  EXPECT_EQ(AdsManager::Instance(), &first);
  EXPECT_EQ(engine.findComponents<AdsManager>(true).size(), 1u) << "the newcomer destroyed itself";
  // started() emptied the trace, so a consent call found here could only come from a second
  // start-up.
  EXPECT_TRUE(callsNamed(ads->takeCalls(), "startapp", "consent").empty()) << "start-up ran once";
  EXPECT_TRUE(firstRef);
}

TEST_F(AdsManagerTest, InstanceAskedBeforeCreationRegistersTheSceneManager) {
  install();
  engine.registerScene({0, "start", [](std::string&) {
                          return [](Engine& e) {
                            // The loader is created before the manager on purpose: its onCreate
                            // runs while the manager has not registered itself, so Instance() has
                            // to find it in the scene.
                            e.createObject("Loader")->addComponent<EarlyCaller>();
                            e.createObject("Ads")->addComponent<AdsManager>();
                          };
                        }});
  engine.registerScene({1, "race", [](std::string&) { return [](Engine&) {}; }});
  ASSERT_TRUE(engine.loadSceneNow("0"));
  auto* caller = engine.findComponent<EarlyCaller>();
  auto* manager = engine.findComponent<AdsManager>();
  ASSERT_NE(caller, nullptr);
  EXPECT_EQ(caller->seen, manager);
  // Being found early must also mark the object as persistent, or the load of the empty scene
  // below would destroy it.
  EXPECT_TRUE(manager->object().persistent());
  frames(1);
  // Registering through Instance() and then being created in the normal way must not add up to two
  // start-ups.
  EXPECT_EQ(callsNamed(ads->calls(), "startapp", "consent").size(), 1u);
  engine.loadScene(1);
  frames(1);
  EXPECT_EQ(AdsManager::Instance(), manager);
}

TEST_F(AdsManagerTest, WithoutAManagerAdCallsAreSkippedWithOneWarning) {
  install();
  EXPECT_EQ(AdsManager::Instance(), nullptr);
  // Call returns false when there is no manager to receive the call, so callers in the game need
  // no null check of their own.
  EXPECT_FALSE(AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd));
  EXPECT_FALSE(AdsManager::Call(&AdsManager::HideBanner));
  auto log = newLog();
  ASSERT_EQ(log.size(), 1u) << "one warning for the game, not one per call";
  EXPECT_EQ(log[0].level, LogLevel::Warning);
  EXPECT_EQ(log[0].text, "No AdsManager in the game: the ad call is skipped");
  EXPECT_TRUE(ads->calls().empty());

  // A manager that appears later must be picked up, so the earlier misses may not be remembered as
  // final.
  engine.createObject("Ads")->addComponent<AdsManager>();
  frames(1);
  // Clears the start-up calls; otherwise the trace would not be empty even if Call reached nobody.
  ads->takeCalls();
  EXPECT_TRUE(AdsManager::Call(&AdsManager::ShowBannerAtTopCenter));
  EXPECT_FALSE(ads->takeCalls().empty()) << "once there is a manager the call reaches it";
}

TEST_F(AdsManagerTest, WithoutAdNetworksTheManagerWarnsAndKeepsGoing) {
  // There is no install() in this test, so the manager starts and is used with no ad clients
  // behind it.
  auto* m = engine.createObject("Ads")->addComponent<AdsManager>();
  frames(1);
  m->ShowLumoOrInterstitialAd();
  m->ShowStartAppInterstitial();
  m->ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded();
  auto log = newLog();
  ASSERT_FALSE(log.empty());
  // The rewarded chain's closing line is its usual one and is left out of the check. Everything
  // else written must be a warning, not an error.
  for (auto& e : log)
    if (e.text != " Rewarded Ad is not Loaded. ") {
      EXPECT_EQ(e.level, LogLevel::Warning) << e.text;
    }
  EXPECT_EQ(AdsManager::Instance(), m);
}

TEST_F(AdsManagerTest, CallReachesTheRegisteredManager) {
  started();
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  // Moving the banner means destroying the old one and creating and loading a new one at the new
  // position; this order keeps two banners from existing together.
  EXPECT_EQ(
      callNames(ads->takeCalls()),
      (std::vector<std::string>{"admob.bannerDestroy", "admob.bannerCreate", "admob.bannerLoad"}));
}

// ---- Registry ---------------------------------------------------------------------------------

TEST_F(AdsManagerTest, FieldsInDeclaredOrderWithTheirInitialValues) {
  // No frame is run, so the fields still hold their initial values and both ad objects are null.
  auto* m = engine.createObject("Ads")->addComponent<AdsManager>();
  // bannerSizePos reads as the number of its enumerator: 3 is BannerBottomCenter, the bottom
  // centre that start-up uses.
  json want = {{"admob", nullptr},
               {"IsAdmobTestAds", false},
               {"IsLumoTestAds", false},
               {"bannerSizePos", 3},
               {"bannerId", "ca-app-pub-3940256099942544/6300978111"},
               {"interstitialId", "ca-app-pub-3940256099942544/1033173712"},
               {"admobRewardedVideoId", "ca-app-pub-3940256099942544/5224354917"},
               {"LumoGameId", "1000000"},
               {"LumoRewardedVideoPlacementId", ""},
               {"placementId", "rewardedVideo"},
               {"StartAppAllAds", nullptr}};
  std::vector<std::string> names, wantNames;
  for (auto* f : m->typeInfo()->fields()) {
    names.push_back(f->name);
    EXPECT_EQ(f->get(*m), want[f->name]) << f->name;
  }
  for (auto& [k, v] : want.items()) wantNames.push_back(k);
  // A json object sorts its keys, so the list above cannot prove the declared order. The count is
  // compared with it, and the order is checked at the first, the last and two inner positions.
  EXPECT_EQ(names.size(), wantNames.size());
  EXPECT_EQ(names[0], "admob");
  EXPECT_EQ(names.back(), "StartAppAllAds");
  EXPECT_EQ(names[3], "bannerSizePos");
  EXPECT_EQ(names[9], "placementId");
  EXPECT_NE(TypeRegistry::global().findStatic("AdsManager._instance"), nullptr);
}

TEST_F(AdsManagerTest, BannerValuesOutsideTheTwelveAreRefused) {
  auto* m = engine.createObject("Ads")->addComponent<AdsManager>();
  // set() requires a resolver, but an enum field refers to no object or asset, so this one
  // resolves nothing.
  struct NoRefs : RefResolver {
    std::string checkObject(const std::string&) override { return "none"; }
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
    std::string checkComponent(const std::string&, std::type_index) override { return "none"; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override { return {}; }
    std::shared_ptr<Template> resolveTemplate(const std::string&) override { return {}; }
  } none;
  const FieldInfo* f = m->typeInfo()->field("bannerSizePos");
  // An empty string means accepted, anything else is the reason for refusal. The valid numbers run
  // from 0 to 11, so 11 is the last good one and 12 and -1 lie just outside.
  EXPECT_EQ(f->set(m, json(11), none), "");
  EXPECT_EQ(m->bannerSizePos, AdsManager::BannerSizeAndPosition::SmartBannerBottomLeft);
  for (json bad : {json(12), json(-1), json("top")}) EXPECT_NE(f->set(m, bad, none), "") << bad;
  // A refused value must leave the previous one in place.
  EXPECT_EQ(m->bannerSizePos, AdsManager::BannerSizeAndPosition::SmartBannerBottomLeft);
  // A result that is none of the three known outcomes must give one warning and nothing more. The
  // engine has run no frame, so start-up has added no lines of its own.
  m->HandleShowResult(static_cast<lumo::ShowResult>(7));
  auto log = newLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].level, LogLevel::Warning);
}

// ---- No game state changes --------------------------------------------------------------------

json gameState(Engine& e) {
  // Gathers what an ad could disturb into one json value, so two moments compare with a single
  // check. The registered statics and the preferences are read by iteration, so new ones are
  // covered without a change here.
  json statics = json::object();
  for (auto& [name, s] : TypeRegistry::global().statics()) statics[name] = s.get();
  json prefs = json::object();
  for (auto& [k, v] : e.prefs().all()) prefs[k] = v;
  return json{{"timeScale", e.timeScale()},
              {"scene", e.activeSceneIndex()},
              {"statics", statics},
              {"prefs", prefs},
              {"quit", e.app().quitRequested()},
              {"objects", e.objectCount()}};
}

TEST_F(AdsManagerTest, NoAdOutcomeChangesGameState) {
  // The cases are everything filled, nothing filled, a skipped video, and a failed video without
  // AdMob. The default cap stays on, so after the first full-screen ad later ones are refused: 14
  // entry points with 3 frames each take 0.7 s, far below its 120 s.
  for (const char* list : {"", "admob=nofill,startapp=nofill,lumo=nofill", "lumo-result=skipped",
                           "lumo-result=failed,admob=nofill"}) {
    OfflineAdsSettings s;
    std::string error;
    ASSERT_TRUE(parseOfflineAds(list, s, error));
    Engine e;
    installOfflineAds(e, s);
    // Gives the preferences some content, so that a change to a stored value would be noticed.
    e.prefs().setInt("LevelsCompleted", 4);
    auto* m = e.createObject("Ads")->addComponent<AdsManager>();
    e.runFrames(2, 1.f / 60);
    // Taken after start-up, so that what the manager sets up for itself does not count as a
    // change.
    const json before = gameState(e);
    for (const char* entry :
         {"ShowLumoOrInterstitialAd", "ShowInterstitialOrLumoAd", "ShowAd", "ShowRewardedAd",
          "ShowAdmobRewardedVideoAd", "ShowInterstitialAd", "ShowStartAppInterstitial",
          "ShowStartAppRewardedVideo", "ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded",
          "ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded",
          "ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded", "ShowSmartBannerAtTopLeft",
          "HideBanner", "ShowBanner"}) {
      ASSERT_TRUE(e.callOperation(*m, entry)) << entry;
      // Three frames let a StartApp ad load, show and close before the next entry point, so no
      // outcome is still pending at the comparison.
      e.runFrames(3, 1.f / 60);
    }
    EXPECT_EQ(gameState(e), before) << list;
  }
}

}  // namespace
