/*
 * Turns simple requests from the manager into the sequence of client calls that AdMob needs. Each
 * load takes the client, creates a new ad object from a stored unit id, attaches the event
 * handlers and starts the load last. A show first asks the current object whether it is loaded,
 * shows it, and then puts a freshly requested object in its place. Events travel back through
 * handler(), which ties a member function to a reference that may have gone empty, and end as log
 * lines. The stored ids and bannerType must be set before a load, since the load functions take no
 * arguments.
 */
#include "ads/AdmobScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw {

using Pos = AdsManager::BannerSizeAndPosition;

// Instance() tests this on each call and builds a new holder whenever it is empty, so callers
// should ask Instance() again rather than keep the raw pointer.
Ref<AdmobScript> AdmobScript::_instance;

namespace {

// Pairs the two values that createBannerView takes separately, so one enum value selects both.
struct BannerPlacement {
  admob::AdSize size;
  admob::AdPosition position;
};

// Indexed by BannerSizeAndPosition.
constexpr BannerPlacement kPlacements[AdsManager::kBannerSizeAndPositionCount] = {
    {admob::AdSize::Standard, admob::AdPosition::Top},
    {admob::AdSize::Standard, admob::AdPosition::TopRight},
    {admob::AdSize::Standard, admob::AdPosition::TopLeft},
    {admob::AdSize::Standard, admob::AdPosition::Bottom},
    {admob::AdSize::Standard, admob::AdPosition::BottomRight},
    {admob::AdSize::Standard, admob::AdPosition::BottomLeft},
    {admob::AdSize::Smart, admob::AdPosition::Top},
    {admob::AdSize::Smart, admob::AdPosition::TopRight},
    {admob::AdSize::Smart, admob::AdPosition::TopLeft},
    {admob::AdSize::Smart, admob::AdPosition::Bottom},
    {admob::AdSize::Smart, admob::AdPosition::BottomRight},
    {admob::AdSize::Smart, admob::AdPosition::BottomLeft},
};

// Uses the enum's number as the row, so the table must keep the enum's order:
// SmartBannerBottomCenter is 9 and gives row 9, Smart at Bottom. A value such as -1 or 12 is
// caught before the array is read.
BannerPlacement placementOf(Pos p) {
  auto i = static_cast<int32_t>(p);
  if (i < 0 || i >= AdsManager::kBannerSizeAndPositionCount) {
    // Scene files cannot carry such a value; a caller in code that computes one gets the default.
    logWarning("AdmobScript: banner size and position " + std::to_string(i) +
               " is not one of the twelve; the top centre banner is used");
    i = 0;
  }
  return kPlacements[i];
}

// Plain decimal notation, never an exponent, shortest form without trailing zeros: ten is
// "10", a half "0.5", a million "1000000". The fewest significant digits that read back as
// the amount, then written out in full (std::to_chars does the same, but the web build's C++
// library has it for integers only). The buffer holds the longest double so written (a
// 309-digit whole number, or 5e-324 with its 323 zeros after the point).
std::string amountText(double amount) {
  // Infinity and NaN print without an exponent, so the search for 'e' below would return null;
  // they leave here instead.
  if (!std::isfinite(amount)) return std::to_string(amount);
  char text[400];
  int digits = 1;
  // Tries 1 to 16 digits and leaves 17 when none of them reads back equal; 17 significant digits
  // are enough for every double. For 12.5, one digit gives 10 and two give 12, so the loop stops
  // at three with 1.25e+01.
  for (; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, amount);
    if (std::strtod(text, nullptr) == amount) break;
  }
  // Needed when the loop runs out: the buffer then still holds the 16-digit text, while digits is
  // already 17.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, amount);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // The decimals needed are the digits after the first, less the exponent: 12.5 has 3 - 1 - 1 = 1,
  // and 0.25 has 2 - 1 + 1 = 2. For 1000000 the sum is 1 - 1 - 6 = -6; printf treats a negative
  // precision as absent and would add six decimals, hence the floor of 0.
  std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), amount);
  return text;
}

}  // namespace

AdmobScript* AdmobScript::Instance() {
  // Without an engine there is nowhere to put the holder, so the call returns null and a later
  // call tries again.
  if (!_instance && Engine::exists()) {
    Engine& engine = Engine::current();
    SceneObject* holder = engine.createObject("AdmobScript");
    engine.keepAcrossLoads(holder);
    _instance = holder->addComponent<AdmobScript>();
  }
  return _instance.get();
}

// The return type is deduced from the body, so this definition has to stand above the load
// functions that use it. Sender and Args follow from the member function passed in, which lets one
// wrapper serve banner, interstitial and rewarded events alike.
template <class Sender, class Args>
auto AdmobScript::handler(void (AdmobScript::*fn)(Sender&, const Args&)) {
  // The client may outlive the adapter's holder; a handler then has no one to tell.
  return [self = Ref<AdmobScript>(this), fn](Sender& sender, const Args& args) {
    if (AdmobScript* me = self.get()) (me->*fn)(sender, args);
  };
}

// A null result makes the load functions return before they touch anything, so the ad object they
// already hold stays in place.
admob::Client* AdmobScript::client(const char* what) {
  auto* net = AdNetworks::require(engine(), what);
  return net ? &net->admob() : nullptr;
}

// ---- Loads -----------------------------------------------------------------------------------

void AdmobScript::InitializeAdmob(const std::string& bannerUnitId,
                                  const std::string& interstitialUnitId,
                                  const std::string& rewardedVideoId,
                                  BannerSizeAndPosition bannerTy) {
  // The fields are filled before the three requests because those read their unit ids and the
  // banner placement from here. Calling this again replaces all three ads.
  bannerId = bannerUnitId;
  interstitialId = interstitialUnitId;
  admobRewardedVideoId = rewardedVideoId;
  bannerType = bannerTy;
  RequestBanner();
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

void AdmobScript::RequestBanner() {
  admob::Client* c = client("AdMob banner");
  if (!c) return;
  // Has to come before the assignment below, which drops this class's pointer to the old view and
  // with it the means to remove it.
  if (bannerView) bannerView->destroy();
  BannerPlacement p = placementOf(bannerType);
  bannerView = c->createBannerView(bannerId, p.size, p.position);
  // Handlers go on before loadAd so that no event of this load can arrive without a listener.
  bannerView->onAdLoaded.add(handler(&AdmobScript::HandleAdLoaded));
  bannerView->onAdFailedToLoad.add(handler(&AdmobScript::HandleAdFailedToLoad));
  bannerView->onAdOpening.add(handler(&AdmobScript::HandleAdOpened));
  bannerView->onAdClosed.add(handler(&AdmobScript::HandleAdClosed));
  bannerView->onAdLeavingApplication.add(handler(&AdmobScript::HandleAdLeftApplication));
  bannerView->loadAd(CreateAdRequest());
}

// Once this has run, IsInterstitialLoaded() asks the new object, so an earlier positive answer no
// longer counts.
void AdmobScript::RequestInterstitial() {
  admob::Client* c = client("AdMob interstitial");
  if (!c) return;
  if (interstitial) interstitial->destroy();
  interstitial = c->createInterstitialAd(interstitialId);
  interstitial->onAdLoaded.add(handler(&AdmobScript::HandleInterstitialLoaded));
  interstitial->onAdFailedToLoad.add(handler(&AdmobScript::HandleInterstitialFailedToLoad));
  interstitial->onAdOpening.add(handler(&AdmobScript::HandleInterstitialOpened));
  interstitial->onAdClosed.add(handler(&AdmobScript::HandleInterstitialClosed));
  interstitial->onAdLeavingApplication.add(
      handler(&AdmobScript::HandleInterstitialLeftApplication));
  interstitial->loadAd(CreateAdRequest());
}

void AdmobScript::CreateAndLoadRewardedAd() {
  admob::Client* c = client("AdMob rewarded ad");
  if (!c) return;
  // The previous rewarded ad is only let go of; the client finishes whatever it was doing.
  rewardedAd = c->createRewardedAd(admobRewardedVideoId);
  // These subscriptions belong to this one ad object; every replacement has to be wired again,
  // which is why they sit here and not in InitializeAdmob.
  rewardedAd->onAdLoaded.add(handler(&AdmobScript::HandleRewardedAdLoaded));
  rewardedAd->onAdFailedToLoad.add(handler(&AdmobScript::HandleRewardedAdFailedToLoad));
  rewardedAd->onAdOpening.add(handler(&AdmobScript::HandleRewardedAdOpening));
  rewardedAd->onAdFailedToShow.add(handler(&AdmobScript::HandleRewardedAdFailedToShow));
  rewardedAd->onUserEarnedReward.add(handler(&AdmobScript::HandleUserEarnedReward));
  rewardedAd->onAdClosed.add(handler(&AdmobScript::HandleRewardedAdClosed));
  rewardedAd->loadAd(CreateAdRequest());
}

// Banner, interstitial and rewarded loads all call this, so a change here reaches all three. The
// gender and birthday are constants, not data about the player.
admob::AdRequest AdmobScript::CreateAdRequest() const {
  return admob::AdRequestBuilder()
      .addTestDevice("SIMULATOR")
      .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
      .addKeyword("game")
      .setGender(admob::Gender::Male)
      .setBirthday({1985, 1, 1})
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF")
      .build();
}

// ---- Banners ---------------------------------------------------------------------------------

void AdmobScript::ShowBanner() {
  // Does nothing until a first RequestBanner has created a view.
  if (bannerView) bannerView->show();
}

void AdmobScript::HideBanner() {
  if (bannerView) bannerView->hide();
}

// bannerType is kept, so a later plain RequestBanner uses the same place. It changes even when no
// client is available, in which case the old view stays where it was.
void AdmobScript::requestBannerAt(BannerSizeAndPosition position) {
  bannerType = position;
  RequestBanner();
}

// Each of these twelve creates and loads a new view, even when the banner already stands at that
// position.
void AdmobScript::ShowBannerAtTopCenter() { requestBannerAt(Pos::BannerTopCenter); }
void AdmobScript::ShowBannerAtTopRight() { requestBannerAt(Pos::BannerTopRight); }
void AdmobScript::ShowBannerAtTopLeft() { requestBannerAt(Pos::BannerTopLeft); }
void AdmobScript::ShowBannerAtBottomCenter() { requestBannerAt(Pos::BannerBottomCenter); }
void AdmobScript::ShowBannerAtBottomRight() { requestBannerAt(Pos::BannerBottomRight); }
void AdmobScript::ShowBannerAtBottomLeft() { requestBannerAt(Pos::BannerBottomLeft); }
void AdmobScript::ShowSmartBannerAtTopCenter() { requestBannerAt(Pos::SmartBannerTopCenter); }
void AdmobScript::ShowSmartBannerAtTopRight() { requestBannerAt(Pos::SmartBannerTopRight); }
void AdmobScript::ShowSmartBannerAtTopLeft() { requestBannerAt(Pos::SmartBannerTopLeft); }
void AdmobScript::ShowSmartBannerAtBottomCenter() { requestBannerAt(Pos::SmartBannerBottomCenter); }
void AdmobScript::ShowSmartBannerAtBottomRight() { requestBannerAt(Pos::SmartBannerBottomRight); }
void AdmobScript::ShowSmartBannerAtBottomLeft() { requestBannerAt(Pos::SmartBannerBottomLeft); }

// ---- Interstitial and rewarded ---------------------------------------------------------------

bool AdmobScript::IsInterstitialLoaded() const { return interstitial && interstitial->isLoaded(); }

// Covers the time before InitializeAdmob too: with no ad object the answer is false.
bool AdmobScript::IsAdmobRewardedVideoLoaded() const {
  return rewardedAd && rewardedAd->isLoaded();
}

// An ad that is not ready is not queued: the call logs a line and returns, and the caller has to
// ask again.
void AdmobScript::ShowInterstitial() {
  if (!interstitial) return;  // not initialised yet
  if (!IsInterstitialLoaded()) {
    logInfo("Interstitial is not ready yet");
    return;
  }
  // The show must come before the request, which points interstitial at a new object whose load
  // has only begun.
  interstitial->show();
  // The next one loads while this one is on screen.
  RequestInterstitial();
}

void AdmobScript::ShowRewardedAd() {
  if (!rewardedAd) return;  // not initialised yet
  if (!IsAdmobRewardedVideoLoaded()) {
    logInfo("Rewarded ad is not ready yet");
    return;
  }
  // Same order as for the interstitial: after the next line rewardedAd is a different object,
  // while events of the shown one still arrive through its own handlers.
  rewardedAd->show();
  CreateAndLoadRewardedAd();
}

// ---- Client events ---------------------------------------------------------------------------

void AdmobScript::HandleAdLoaded(admob::BannerView&, const AdNoArgs&) {
  logInfo("HandleAdLoaded event received");
}
void AdmobScript::HandleAdFailedToLoad(admob::BannerView&,
                                       const admob::AdFailedToLoadEventArgs& args) {
  // The logged name differs from the method's, so search the log for HandleFailedToReceiveAd.
  logInfo("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdmobScript::HandleAdOpened(admob::BannerView&, const AdNoArgs&) {
  logInfo("HandleAdOpened event received");
}
void AdmobScript::HandleAdClosed(admob::BannerView&, const AdNoArgs&) {
  logInfo("HandleAdClosed event received");
}
void AdmobScript::HandleAdLeftApplication(admob::BannerView&, const AdNoArgs&) {
  logInfo("HandleAdLeftApplication event received");
}
void AdmobScript::HandleInterstitialLoaded(admob::InterstitialAd&, const AdNoArgs&) {
  logInfo("HandleInterstitialLoaded event received");
}
void AdmobScript::HandleInterstitialFailedToLoad(admob::InterstitialAd&,
                                                 const admob::AdFailedToLoadEventArgs& args) {
  // No retry starts here; another attempt needs a new call to RequestInterstitial.
  logInfo("HandleInterstitialFailedToLoad event received with message: " + args.message);
}
void AdmobScript::HandleInterstitialOpened(admob::InterstitialAd&, const AdNoArgs&) {
  logInfo("HandleInterstitialOpened event received");
}
// Nothing is loaded at this point, because ShowInterstitial already asked for the next ad when it
// showed this one.
void AdmobScript::HandleInterstitialClosed(admob::InterstitialAd&, const AdNoArgs&) {
  logInfo("HandleInterstitialClosed event received");
}
void AdmobScript::HandleInterstitialLeftApplication(admob::InterstitialAd&, const AdNoArgs&) {
  logInfo("HandleInterstitialLeftApplication event received");
}
void AdmobScript::HandleRewardedAdLoaded(admob::RewardedAd&, const AdNoArgs&) {
  logInfo("HandleRewardedAdLoaded event received");
}
void AdmobScript::HandleRewardedAdFailedToLoad(admob::RewardedAd&,
                                               const admob::AdFailedToLoadEventArgs& args) {
  // As with the interstitial, a further attempt has to come from a new call to
  // CreateAndLoadRewardedAd.
  logInfo("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}
void AdmobScript::HandleRewardedAdOpening(admob::RewardedAd&, const AdNoArgs&) {
  logInfo("HandleRewardedAdOpening event received");
}
void AdmobScript::HandleRewardedAdFailedToShow(admob::RewardedAd&,
                                               const admob::AdErrorEventArgs& args) {
  logInfo("HandleRewardedAdFailedToShow event received with message: " + args.message);
}
void AdmobScript::HandleUserEarnedReward(admob::RewardedAd&, const admob::Reward& args) {
  // std::to_string would print an amount of 10 as 10.000000; amountText gives 10, so a reward of
  // type coins ends the line with "10 coins".
  logInfo("HandleRewardedAdRewarded event received for " + amountText(args.amount) + " " +
          args.type);
}
// Closing is a separate event from earning the reward, and this line alone does not show that one
// was earned.
void AdmobScript::HandleRewardedAdClosed(admob::RewardedAd&, const AdNoArgs&) {
  logInfo("HandleRewardedAdClosed event received");
}

}  // namespace rw
