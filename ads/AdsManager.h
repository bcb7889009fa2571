// AdsManager: the one way into advertising. A single manager lives for the whole run (placed
// in the start scene, kept across scene loads); at start-up it gives StartApp the player's
// consent and pre-loads it, shows its splash, starts the AdMob adapter and initialises Lumo.
// Afterwards it offers one entry point per placement and chains that try the networks in a
// fixed order. No entry point grants a reward or changes game state: outcomes are only logged.
//
// Race and front-end code reach the manager in one way only:
//   AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
// which skips the ad when the game has no manager (with one warning per game, not one per
// call) and says whether the entry point ran. The entry points the game uses: HideBanner,
// ShowBannerAtTopCenter, ShowLumoOrInterstitialAd, ShowStartAppSplashAndQuite (only while the
// network is reachable; otherwise quit directly).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdsModule.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class AdmobScript;

class AdsManager : public Behaviour {
 public:
  // Banner size and anchor: standard 320 x 50 (0-5) or smart full width (6-11).
  enum class BannerSizeAndPosition : int32_t {
    BannerTopCenter = 0,
    BannerTopRight = 1,
    BannerTopLeft = 2,
    BannerBottomCenter = 3,
    BannerBottomRight = 4,
    BannerBottomLeft = 5,
    SmartBannerTopCenter = 6,
    SmartBannerTopRight = 7,
    SmartBannerTopLeft = 8,
    SmartBannerBottomCenter = 9,
    SmartBannerBottomRight = 10,
    SmartBannerBottomLeft = 11,
  };
  static constexpr int32_t kBannerSizeAndPositionCount = 12;

  // The single manager; registers (and keeps across loads) the first active one in the loaded
  // scenes when none has registered yet. Null when the game has no manager at all.
  static AdsManager* Instance();
  // Runs an entry point on the single manager and returns true; without a manager it skips
  // the call and returns false, warning the first time only.
  static bool Call(void (AdsManager::*entryPoint)());

  void onCreate() override;
  void onStart() override;

  // Start-up steps.
  void ShowStartAppInitialization();
  void ShowStartAppSplashScreen();
  // Only the rewarded unit is taken from the arguments; the banner and interstitial units
  // always come from the fields.
  void InitAdmob(const std::string& banID, const std::string& interID,
                 const std::string& rewardedVideo);

  // Banners, through the AdMob adapter. None of them changes bannerSizePos.
  void ShowBanner();
  void HideBanner();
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
  // StartApp banners are not shown in this game: the AdMob banner is hidden instead.
  void ShowStartAppBannerAtTopCenter();
  void ShowStartAppBannerAtBottomCenter();
  void HideStartAppBanner();

  // Interstitials and videos.
  void ShowInterstitialAd();
  void ShowLumoAd();
  void ShowAd();
  void ShowLumoOrInterstitialAd();
  void ShowInterstitialOrLumoAd();
  void ShowStartAppInterstitial();

  // Rewarded videos.
  void ShowAdmobRewardedVideoAd();
  void ShowLumoRewardedAd();
  void ShowRewardedAd();
  void ShowStartAppRewardedVideo();
  void ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded();
  void ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded();
  void ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded();
  void HandleShowResult(lumo::ShowResult result);
  void HandleShowRewardedResult(lumo::ShowResult result);

  // Exit: the StartApp exit ad, which ends the application when closed without a click.
  void ShowStartAppSplashAndQuite();

 private:
  friend void registerAdsTypes();
  static Ref<AdsManager> _instance;
  Ref<AdmobScript> admob;

 public:
  bool IsAdmobTestAds = false;
  bool IsLumoTestAds = false;
  BannerSizeAndPosition bannerSizePos = BannerSizeAndPosition::BannerBottomCenter;
  std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
  std::string admobRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
  // The shipped game identifier is a setting of the start scene; this is a placeholder.
  std::string LumoGameId = "1000000";
  std::string LumoRewardedVideoPlacementId;

 private:
  std::string placementId = "rewardedVideo";

 public:
  // Pre-loaded at start-up and only ever asked whether it is ready; never shown.
  std::shared_ptr<startapp::InterstitialAd> StartAppAllAds;

 private:
  static void registerInstance(AdsManager& manager);
  AdNetworks* networks(const char* what);
  lumo::Service* readyLumo();
  bool admobInterstitialLoaded() const;
  bool admobRewardedLoaded() const;
  bool startAppReady() const;
  void requestAdmobBanner(BannerSizeAndPosition position);
};

}  // namespace rw
