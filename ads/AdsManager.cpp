/*
 * Brings three ad networks behind one component and picks between them at the moment of each call.
 * onCreate settles which manager is the registered one, and onStart then starts StartApp, AdMob
 * and Lumo in that order. AdMob calls go through the admob reference, which InitAdmob fills, while
 * Lumo and StartApp are looked up again for every call. The chained entry points ask the small
 * readiness helpers first and hand over to one network. Results come back later through callbacks
 * and end in the log.
 */
#include "ads/AdsManager.h"

#include <chrono>

#include "ads/AdmobScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

Ref<AdsManager> AdsManager::_instance;

// ---- The single instance ---------------------------------------------------------------------

void AdsManager::registerInstance(AdsManager& manager) {
  // Both onCreate and Instance() come through here, so a manager found by either route is also
  // kept across scene loads.
  _instance = &manager;
  manager.engine().keepAcrossLoads(&manager.object());
}

AdsManager* AdsManager::Instance() {
  // The search runs only while no manager is registered. A failed search stores nothing, so a
  // manager that appears later is still found by the next call.
  if (!_instance && Engine::exists()) {
    // Asked for before any manager has been created: the first active one will do.
    if (auto* found = Engine::current().findComponent<AdsManager>()) registerInstance(*found);
  }
  return _instance.get();
}

bool AdsManager::Call(void (AdsManager::*entryPoint)()) {
  if (AdsManager* manager = Instance()) {
    (manager->*entryPoint)();
    return true;
  }
  // A game without a manager would otherwise warn at every pause, panel and button.
  static uint64_t warnedEngine = 0;
  // The serial tells one engine from the next within the same process, as the static outlives
  // them. After a warning for serial 3, further calls under 3 stay quiet, and an engine with
  // serial 4 warns once more.
  const uint64_t engine = Engine::exists() ? Engine::current().serial() : 0;
  // Serial 0 stands for no engine and is also the starting value of warnedEngine, so it needs its
  // own test; in that state each call warns.
  if (warnedEngine != engine || engine == 0) {
    warnedEngine = engine;
    logWarning("No AdsManager in the game: the ad call is skipped");
  }
  return false;
}

// Neither branch runs when Instance() found and registered this manager before its own hook was
// called. A duplicate takes its whole object with it, not just this component.
void AdsManager::onCreate() {
  if (!_instance) {
    registerInstance(*this);
  } else if (_instance.get() != this) {
    // A later copy of the start scene brings its own manager; the first one keeps running.
    engine().destroy(&object());
  }
}

void AdsManager::onStart() {
  // Keeps a duplicate that still reaches its start hook from starting the networks a second time.
  if (_instance.get() != this) return;
  ShowStartAppInitialization();
  ShowStartAppSplashScreen();
  // Has to come before InitAdmob, which reads the banner and interstitial units from these fields.
  // The values set in the scene are overwritten for the rest of the run.
  if (IsAdmobTestAds) {
    bannerId = "ca-app-pub-3940256099942544/6300978111";
    interstitialId = "ca-app-pub-3940256099942544/1033173712";
    admobRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
  }
  InitAdmob(bannerId, interstitialId, admobRewardedVideoId);
  // Lumo is initialised only where it reports support; a missing network set or an unsupported
  // platform skips this step and leaves the AdMob start above untouched.
  if (auto* net = networks("Lumo initialisation"); net && net->lumo().isSupported())
    net->lumo().initialize(LumoGameId, IsLumoTestAds);
}

// ---- Start-up --------------------------------------------------------------------------------

AdNetworks* AdsManager::networks(const char* what) { return AdNetworks::require(engine(), what); }

void AdsManager::ShowStartAppInitialization() {
  auto* net = networks("StartApp initialisation");
  if (!net) return;
  using namespace std::chrono;
  // Milliseconds since the Unix epoch. It has to be the system clock, because a steady clock
  // counts from an arbitrary point and could not date the consent.
  const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  startapp::Client& client = net->startapp();
  // Consent is passed on before the first ad object exists, so it precedes all the loads below.
  client.setUserConsent("pas", true, now);
  // One object receives all five load requests, and startAppReady() later asks this same object.
  StartAppAllAds = client.createInterstitialAd();
  for (auto type :
       {startapp::AdType::Automatic, startapp::AdType::FullScreen, startapp::AdType::OfferWall,
        startapp::AdType::Rewarded, startapp::AdType::Video})
    StartAppAllAds->loadAd(type);
}

// Relies on onStart having called ShowStartAppInitialization first, so that the consent is already
// set when the splash is requested.
void AdsManager::ShowStartAppSplashScreen() {
  auto* net = networks("StartApp splash");
  if (!net) return;
  startapp::SplashConfig config;
  config.templateTheme = startapp::SplashTheme::Blaze;
  net->startapp().showSplash(config);
}

void AdsManager::InitAdmob(const std::string&, const std::string&,
                           const std::string& rewardedVideo) {
  // Until this has run, admob is empty and the AdMob entry points do nothing, because each of them
  // tests it first.
  admob = AdmobScript::Instance();
  // This call already starts the banner, interstitial and rewarded loads. bannerSizePos decides
  // where the first banner goes, bottom centre by default.
  if (admob) admob->InitializeAdmob(bannerId, interstitialId, rewardedVideo, bannerSizePos);
}

// ---- Banners ---------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
  if (admob) admob->ShowBanner();
}

void AdsManager::HideBanner() {
  if (admob) admob->HideBanner();
}

// Goes straight to the adapter, which remembers the new position itself; an empty admob drops the
// request without a log line.
void AdsManager::requestAdmobBanner(BannerSizeAndPosition position) {
  if (admob) admob->requestBannerAt(position);
}

using Pos = AdsManager::BannerSizeAndPosition;
// These wrappers take no arguments so that their address fits the parameter of Call(), which
// accepts only members of the form void().
void AdsManager::ShowBannerAtTopCenter() { requestAdmobBanner(Pos::BannerTopCenter); }
void AdsManager::ShowBannerAtTopRight() { requestAdmobBanner(Pos::BannerTopRight); }
void AdsManager::ShowBannerAtTopLeft() { requestAdmobBanner(Pos::BannerTopLeft); }
void AdsManager::ShowBannerAtBottomCenter() { requestAdmobBanner(Pos::BannerBottomCenter); }
void AdsManager::ShowBannerAtBottomRight() { requestAdmobBanner(Pos::BannerBottomRight); }
void AdsManager::ShowBannerAtBottomLeft() { requestAdmobBanner(Pos::BannerBottomLeft); }
void AdsManager::ShowSmartBannerAtTopCenter() { requestAdmobBanner(Pos::SmartBannerTopCenter); }
void AdsManager::ShowSmartBannerAtTopRight() { requestAdmobBanner(Pos::SmartBannerTopRight); }
void AdsManager::ShowSmartBannerAtTopLeft() { requestAdmobBanner(Pos::SmartBannerTopLeft); }
void AdsManager::ShowSmartBannerAtBottomCenter() {
  requestAdmobBanner(Pos::SmartBannerBottomCenter);
}
void AdsManager::ShowSmartBannerAtBottomRight() { requestAdmobBanner(Pos::SmartBannerBottomRight); }
void AdsManager::ShowSmartBannerAtBottomLeft() { requestAdmobBanner(Pos::SmartBannerBottomLeft); }

void AdsManager::ShowStartAppBannerAtTopCenter() { HideBanner(); }
void AdsManager::ShowStartAppBannerAtBottomCenter() { HideBanner(); }
// Kept so scenes that bind a control to it still load; there is no StartApp banner to hide.
void AdsManager::HideStartAppBanner() {}

// ---- Readiness -------------------------------------------------------------------------------

lumo::Service* AdsManager::readyLumo() {
  // The chains use the result as a yes or no; the show itself fetches the networks again through
  // networks().
  AdNetworks* net = AdNetworks::of(engine());
  return net && net->lumo().isReady() ? &net->lumo() : nullptr;
}

bool AdsManager::admobInterstitialLoaded() const { return admob && admob->IsInterstitialLoaded(); }

// A true result also proves that admob is set, and the rewarded chains rely on this when they call
// admob->ShowRewardedAd() without a test of their own.
bool AdsManager::admobRewardedLoaded() const {
  return admob && admob->rewardedAd && admob->rewardedAd->isLoaded();
}

// Speaks for the object loaded at start-up, whereas ShowStartAppRewardedVideo creates and loads
// another one. A yes therefore selects the network, but the ad shown still has to load.
bool AdsManager::startAppReady() const { return StartAppAllAds && StartAppAllAds->isReady(); }

// ---- Interstitials and videos ----------------------------------------------------------------

void AdsManager::ShowInterstitialAd() {
  if (admob) admob->ShowInterstitial();
}

// Second name for ShowAd, with the same placement and the same result handling.
void AdsManager::ShowLumoAd() { ShowAd(); }

void AdsManager::ShowAd() {
  auto* net = networks("Lumo video");
  if (!net) return;
  // The callback holds a reference, not a bare this, so a result that arrives after the manager is
  // gone is dropped.
  net->lumo().show(placementId, [self = Ref<AdsManager>(this)](lumo::ShowResult r) {
    if (self) self->HandleShowResult(r);
  });
}

// AdMob is the fallback without a readiness test: if its ad is not loaded either, the adapter logs
// that and nothing is shown.
void AdsManager::ShowLumoOrInterstitialAd() {
  // Readiness is asked of Lumo's default placement, though ShowAd names its own.
  if (readyLumo())
    ShowAd();
  else
    ShowInterstitialAd();
}

// Both networks are tested here, so when neither is ready the call ends silently, unlike the
// reverse order above.
void AdsManager::ShowInterstitialOrLumoAd() {
  if (admobInterstitialLoaded())
    ShowInterstitialAd();
  else if (readyLumo())
    ShowAd();
}

namespace {

// One record per StartApp show request, bound to the loaded handler of the object the request
// created, so exactly that object is tested and shown. It does not own the object: the
// client's object owns its handlers, and through them the record.
struct StartAppInterstitialRequest {
  // Weak because a shared pointer would close a ring from ad to handler to record and back to the
  // ad, and none of them would ever be released.
  std::weak_ptr<startapp::InterstitialAd> ad;
};
struct StartAppRewardedRequest {
  std::weak_ptr<startapp::InterstitialAd> ad;
};

// The shared handlers keep no state, so one of each serves every object.
using StartAppAd = startapp::InterstitialAd;
// Static functions, so their plain addresses can be added as handlers. Apart from the rewarded
// line, these StartApp events appear in the log with the prefix Lumo::.
struct StartAppLogHandlers {
  static void shown(StartAppAd&, const AdNoArgs&) { logInfo("Lumo::RaiseAdShown"); }
  static void loadingFailed(StartAppAd&, const startapp::AdLoadingFailedArgs& a) {
    logInfo("Lumo::RaiseAdLoadingFailed " + a.message);
  }
  static void closed(StartAppAd&, const AdNoArgs&) { logInfo("Lumo::RaiseAdClosed"); }
  static void clicked(StartAppAd&, const AdNoArgs&) { logInfo("Lumo::RaiseAdClicked"); }
  static void videoCompleted(StartAppAd&, const AdNoArgs&) {
    logInfo("Lumo::RaiseAdVideoCompleted");
  }
  static void rewardedVideoCompleted(StartAppAd&, const AdNoArgs&) { logInfo("VideoCompleted"); }
};

}  // namespace

// Returns before anything is visible: it only starts a load, and the ad appears when the loaded
// event arrives.
void AdsManager::ShowStartAppInterstitial() {
  auto* net = networks("StartApp interstitial");
  if (!net) return;
  auto request = std::make_shared<StartAppInterstitialRequest>();
  auto ad = net->startapp().createInterstitialAd();
  request->ad = ad;
  // Attached before loadAd, so even a load that completes at once leads to a show.
  ad->onAdLoaded.add([request](StartAppAd&, const AdNoArgs&) {
    if (auto mine = request->ad.lock(); mine && mine->isReady()) mine->showAd("myTag");
  });
  ad->loadAd(startapp::AdType::Automatic);
  ad->onAdShown.add(&StartAppLogHandlers::shown);
  ad->onAdLoadingFailed.add(&StartAppLogHandlers::loadingFailed);
  ad->onAdClosed.add(&StartAppLogHandlers::closed);
  ad->onAdClicked.add(&StartAppLogHandlers::clicked);
  ad->onAdVideoCompleted.add(&StartAppLogHandlers::videoCompleted);
}

// ---- Rewarded videos -------------------------------------------------------------------------

void AdsManager::ShowAdmobRewardedVideoAd() {
  if (admob) admob->ShowRewardedAd();
}

void AdsManager::ShowLumoRewardedAd() { ShowRewardedAd(); }

void AdsManager::ShowRewardedAd() {
  auto* net = networks("Lumo rewarded video");
  if (!net) return;
  // Uses a placement field of its own, separate from the one in ShowAd, and reports to the
  // rewarded handler.
  net->lumo().show(LumoRewardedVideoPlacementId,
                   [self = Ref<AdsManager>(this)](lumo::ShowResult r) {
                     if (self) self->HandleShowRewardedResult(r);
                   });
}

// Same pattern as ShowStartAppInterstitial, but it loads the Rewarded type, shows without a tag
// and logs only the completed video.
void AdsManager::ShowStartAppRewardedVideo() {
  auto* net = networks("StartApp rewarded video");
  if (!net) return;
  auto request = std::make_shared<StartAppRewardedRequest>();
  auto ad = net->startapp().createInterstitialAd();
  request->ad = ad;
  ad->onAdLoaded.add([request](StartAppAd&, const AdNoArgs&) {
    if (auto mine = request->ad.lock(); mine && mine->isReady()) mine->showAd(std::nullopt);
  });
  ad->onAdVideoCompleted.add(&StartAppLogHandlers::rewardedVideoCompleted);
  ad->loadAd(startapp::AdType::Rewarded);
}

namespace {
constexpr const char* kRewardedNotLoaded = " Rewarded Ad is not Loaded. ";
}

// Exactly one branch runs. The choice rests on readiness at this moment, and a show that fails
// afterwards does not move on to the next network.
void AdsManager::ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded() {
  if (readyLumo())
    ShowRewardedAd();
  else if (admobRewardedLoaded())
    admob->ShowRewardedAd();
  else if (startAppReady())
    ShowStartAppRewardedVideo();
  else
    logInfo(kRewardedNotLoaded);
}

// With Lumo and AdMob both ready, this one plays AdMob where the chain above plays Lumo.
void AdsManager::ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded() {
  if (admobRewardedLoaded())
    admob->ShowRewardedAd();
  else if (readyLumo())
    ShowRewardedAd();
  else if (startAppReady())
    ShowStartAppRewardedVideo();
  else
    logInfo(kRewardedNotLoaded);
}

// StartApp leads here, so its start-up object alone decides whether the other two are asked at
// all.
void AdsManager::ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded() {
  if (startAppReady())
    ShowStartAppRewardedVideo();
  else if (admobRewardedLoaded())
    admob->ShowRewardedAd();
  else if (readyLumo())
    ShowRewardedAd();
  else
    logInfo(kRewardedNotLoaded);
}

namespace {
// The outcome is only written down: no reward is granted anywhere in the game.
void logShowResult(lumo::ShowResult result) {
  // Each case returns, so only a value outside the three reaches the warning below, which prints
  // it as a number.
  switch (result) {
    case lumo::ShowResult::Failed: logError("Video failed to show"); return;
    case lumo::ShowResult::Skipped:
      logWarning("Video was skipped - Do NOT reward the player");
      return;
    case lumo::ShowResult::Finished:
      logInfo("Video completed - Offer a reward to the player");
      return;
  }
  logWarning("AdsManager: unknown video outcome " + std::to_string(static_cast<int32_t>(result)) +
             " ignored");
}
}  // namespace

// Plain and rewarded results share one logger, so the log line does not tell which of the two
// entry points played the video.
void AdsManager::HandleShowResult(lumo::ShowResult result) { logShowResult(result); }
void AdsManager::HandleShowRewardedResult(lumo::ShowResult result) { logShowResult(result); }

// ---- Exit ------------------------------------------------------------------------------------

void AdsManager::ShowStartAppSplashAndQuite() {
  // The client ends the application itself once its exit ad is closed.
  if (auto* net = networks("StartApp exit ad")) (void)net->startapp().onBackPressed();
}

}  // namespace rw
