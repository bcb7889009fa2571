// AdmobScript: the game's single gateway to the AdMob client. Keeps one banner view, one
// interstitial and one rewarded ad alive at a time, builds the request every load carries,
// reloads an interstitial or rewarded ad right after each show (never after a failed load)
// and writes one log line per client event. Only AdsManager drives it.
//
// Its one instance lives on a holder object of its own that survives scene loads: the engine
// keeps no component outside an object, and the holder gives scripted runs a path to it
// ("/AdmobScript"). Its hooks do nothing.
#pragma once

#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsModule.h"
#include "platform/ads/AdmobClient.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class AdmobScript : public Behaviour {
 public:
  using BannerSizeAndPosition = AdsManager::BannerSizeAndPosition;

  // The single adapter, created on the first call; null only when no engine is running.
  static AdmobScript* Instance();

  void InitializeAdmob(const std::string& bannerUnitId, const std::string& interstitialUnitId,
                       const std::string& rewardedVideoId, BannerSizeAndPosition bannerTy);
  void RequestBanner();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  admob::AdRequest CreateAdRequest() const;

  void ShowBanner();
  void HideBanner();
  // Sets bannerType and requests a new banner there (the old view is destroyed first).
  void requestBannerAt(BannerSizeAndPosition position);
  void ShowBannerAtTopCenter();
  void ShowBannerAtTopRight();
  void ShowBannerAtTopLeft();
  void ShowBannerAtBottomCenter();
  void ShowBannerAtBottomRight();
  void ShowBannerAtBottomLeft();
  void ShowSmartBannerAtTopCenter();
  void ShowSmartBannerAtTopRight();
  void ShowSmartBannerAtTopLeft();
  void ShowSmartBannerAtBottomCenter();
  void ShowSmartBannerAtBottomRight();
  void ShowSmartBannerAtBottomLeft();

  bool IsInterstitialLoaded() const;
  bool IsAdmobRewardedVideoLoaded() const;
  void ShowInterstitial();
  void ShowRewardedAd();

  // Client events: each writes one information line and does nothing else.
  void HandleAdLoaded(admob::BannerView& sender, const AdNoArgs& args);
  void HandleAdFailedToLoad(admob::BannerView& sender, const admob::AdFailedToLoadEventArgs& args);
  void HandleAdOpened(admob::BannerView& sender, const AdNoArgs& args);
  void HandleAdClosed(admob::BannerView& sender, const AdNoArgs& args);
  void HandleAdLeftApplication(admob::BannerView& sender, const AdNoArgs& args);
  void HandleInterstitialLoaded(admob::InterstitialAd& sender, const AdNoArgs& args);
  void HandleInterstitialFailedToLoad(admob::InterstitialAd& sender,
                                      const admob::AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(admob::InterstitialAd& sender, const AdNoArgs& args);
  void HandleInterstitialClosed(admob::InterstitialAd& sender, const AdNoArgs& args);
  void HandleInterstitialLeftApplication(admob::InterstitialAd& sender, const AdNoArgs& args);
  void HandleRewardedAdLoaded(admob::RewardedAd& sender, const AdNoArgs& args);
  void HandleRewardedAdFailedToLoad(admob::RewardedAd& sender,
                                    const admob::AdFailedToLoadEventArgs& args);
  void HandleRewardedAdOpening(admob::RewardedAd& sender, const AdNoArgs& args);
  void HandleRewardedAdFailedToShow(admob::RewardedAd& sender, const admob::AdErrorEventArgs& args);
  void HandleUserEarnedReward(admob::RewardedAd& sender, const admob::Reward& args);
  void HandleRewardedAdClosed(admob::RewardedAd& sender, const AdNoArgs& args);

 private:
  friend void registerAdsTypes();
  admob::Client* client(const char* what);
  template <class Sender, class Args>
  auto handler(void (AdmobScript::*fn)(Sender&, const Args&));

  std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string admobRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";

 public:
  std::shared_ptr<admob::BannerView> bannerView;
  std::shared_ptr<admob::InterstitialAd> interstitial;

 private:
  BannerSizeAndPosition bannerType = BannerSizeAndPosition::BannerTopCenter;

 public:
  std::shared_ptr<admob::RewardedAd> rewardedAd;

 private:
  static Ref<AdmobScript> _instance;
};

}  // namespace rw
