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

class AdmobScript : public rw::Behaviour {
 public:
  using BannerSizeAndPosition = AdsManager::BannerSizeAndPosition;

  // The single adapter, created on the first call; null only when no engine is running.
  static AdmobScript* Instance();

  void InitializeAdmob(const std::string& bannerUnitId, const std::string& interstitialUnitId,
                       const std::string& rewardedVideoId, BannerSizeAndPosition bannerTy);
  void RequestBanner();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  rw::admob::AdRequest CreateAdRequest() const;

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
  void HandleAdLoaded(rw::admob::BannerView& sender, const rw::AdNoArgs& args);
  void HandleAdFailedToLoad(rw::admob::BannerView& sender,
                            const rw::admob::AdFailedToLoadEventArgs& args);
  void HandleAdOpened(rw::admob::BannerView& sender, const rw::AdNoArgs& args);
  void HandleAdClosed(rw::admob::BannerView& sender, const rw::AdNoArgs& args);
  void HandleAdLeftApplication(rw::admob::BannerView& sender, const rw::AdNoArgs& args);
  void HandleInterstitialLoaded(rw::admob::InterstitialAd& sender, const rw::AdNoArgs& args);
  void HandleInterstitialFailedToLoad(rw::admob::InterstitialAd& sender,
                                      const rw::admob::AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(rw::admob::InterstitialAd& sender, const rw::AdNoArgs& args);
  void HandleInterstitialClosed(rw::admob::InterstitialAd& sender, const rw::AdNoArgs& args);
  void HandleInterstitialLeftApplication(rw::admob::InterstitialAd& sender,
                                         const rw::AdNoArgs& args);
  void HandleRewardedAdLoaded(rw::admob::RewardedAd& sender, const rw::AdNoArgs& args);
  void HandleRewardedAdFailedToLoad(rw::admob::RewardedAd& sender,
                                    const rw::admob::AdFailedToLoadEventArgs& args);
  void HandleRewardedAdOpening(rw::admob::RewardedAd& sender, const rw::AdNoArgs& args);
  void HandleRewardedAdFailedToShow(rw::admob::RewardedAd& sender,
                                    const rw::admob::AdErrorEventArgs& args);
  void HandleUserEarnedReward(rw::admob::RewardedAd& sender, const rw::admob::Reward& args);
  void HandleRewardedAdClosed(rw::admob::RewardedAd& sender, const rw::AdNoArgs& args);

 private:
  friend void rw::registerAdsTypes();
  rw::admob::Client* client(const char* what);
  template <class Sender, class Args>
  auto handler(void (AdmobScript::*fn)(Sender&, const Args&));

  std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string admobRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";

 public:
  std::shared_ptr<rw::admob::BannerView> bannerView;
  std::shared_ptr<rw::admob::InterstitialAd> interstitial;

 private:
  BannerSizeAndPosition bannerType = BannerSizeAndPosition::BannerTopCenter;

 public:
  std::shared_ptr<rw::admob::RewardedAd> rewardedAd;

 private:
  static rw::Ref<AdmobScript> _instance;
};
