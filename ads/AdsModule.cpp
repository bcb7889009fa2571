#include "ads/AdsModule.h"

#include "ads/AdmobScript.h"
#include "ads/AdsManager.h"
#include "platform/ads/AdHandleCodec.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

// Outcomes cross the registry as their 32-bit values.
template <>
struct ArgTraits<lumo::ShowResult> {
  static constexpr ArgKind kind = ArgKind::Int;
  static lumo::ShowResult get(const OpArg& a) {
    return static_cast<lumo::ShowResult>(std::get<int32_t>(a.value));
  }
};

void registerAdsTypes() {
  RW_REGISTER_TYPE(AdmobScript, Behaviour, [](TypeBuilder<AdmobScript>& t) {
    t.runtime("bannerId", &AdmobScript::bannerId);
    t.runtime("interstitialId", &AdmobScript::interstitialId);
    t.runtime("admobRewardedVideoId", &AdmobScript::admobRewardedVideoId);
    t.runtime("bannerView", &AdmobScript::bannerView);
    t.runtime("interstitial", &AdmobScript::interstitial);
    t.runtime("bannerType", &AdmobScript::bannerType);
    t.runtime("rewardedAd", &AdmobScript::rewardedAd);
    t.op("RequestBanner", &AdmobScript::RequestBanner);
    t.op("RequestInterstitial", &AdmobScript::RequestInterstitial);
    t.op("CreateAndLoadRewardedAd", &AdmobScript::CreateAndLoadRewardedAd);
    t.op("ShowBanner", &AdmobScript::ShowBanner);
    t.op("HideBanner", &AdmobScript::HideBanner);
    t.op("ShowBannerAtTopCenter", &AdmobScript::ShowBannerAtTopCenter);
    t.op("ShowBannerAtTopRight", &AdmobScript::ShowBannerAtTopRight);
    t.op("ShowBannerAtTopLeft", &AdmobScript::ShowBannerAtTopLeft);
    t.op("ShowBannerAtBottomCenter", &AdmobScript::ShowBannerAtBottomCenter);
    t.op("ShowBannerAtBottomRight", &AdmobScript::ShowBannerAtBottomRight);
    t.op("ShowBannerAtBottomLeft", &AdmobScript::ShowBannerAtBottomLeft);
    t.op("ShowSmartBannerAtTopCenter", &AdmobScript::ShowSmartBannerAtTopCenter);
    t.op("ShowSmartBannerAtTopRight", &AdmobScript::ShowSmartBannerAtTopRight);
    t.op("ShowSmartBannerAtTopLeft", &AdmobScript::ShowSmartBannerAtTopLeft);
    t.op("ShowSmartBannerAtBottomCenter", &AdmobScript::ShowSmartBannerAtBottomCenter);
    t.op("ShowSmartBannerAtBottomRight", &AdmobScript::ShowSmartBannerAtBottomRight);
    t.op("ShowSmartBannerAtBottomLeft", &AdmobScript::ShowSmartBannerAtBottomLeft);
    t.op("ShowInterstitial", &AdmobScript::ShowInterstitial);
    t.op("ShowRewardedAd", &AdmobScript::ShowRewardedAd);
  });
  RW_REGISTER_TYPE(AdsManager, Behaviour, [](TypeBuilder<AdsManager>& t) {
    t.runtime("admob", &AdsManager::admob);
    t.field("IsAdmobTestAds", &AdsManager::IsAdmobTestAds);
    t.field("IsLumoTestAds", &AdsManager::IsLumoTestAds);
    t.field("bannerSizePos", &AdsManager::bannerSizePos);
    t.field("bannerId", &AdsManager::bannerId);
    t.field("interstitialId", &AdsManager::interstitialId);
    t.field("admobRewardedVideoId", &AdsManager::admobRewardedVideoId);
    t.field("LumoGameId", &AdsManager::LumoGameId);
    t.field("LumoRewardedVideoPlacementId", &AdsManager::LumoRewardedVideoPlacementId);
    t.runtime("placementId", &AdsManager::placementId);
    t.runtime("StartAppAllAds", &AdsManager::StartAppAllAds);
    t.op("ShowStartAppInitialization", &AdsManager::ShowStartAppInitialization);
    t.op("ShowStartAppSplashScreen", &AdsManager::ShowStartAppSplashScreen);
    t.op("ShowBanner", &AdsManager::ShowBanner);
    t.op("HideBanner", &AdsManager::HideBanner);
    t.op("ShowBannerAtTopCenter", &AdsManager::ShowBannerAtTopCenter);
    t.op("ShowBannerAtTopRight", &AdsManager::ShowBannerAtTopRight);
    t.op("ShowBannerAtTopLeft", &AdsManager::ShowBannerAtTopLeft);
    t.op("ShowBannerAtBottomCenter", &AdsManager::ShowBannerAtBottomCenter);
    t.op("ShowBannerAtBottomRight", &AdsManager::ShowBannerAtBottomRight);
    t.op("ShowBannerAtBottomLeft", &AdsManager::ShowBannerAtBottomLeft);
    t.op("ShowSmartBannerAtTopCenter", &AdsManager::ShowSmartBannerAtTopCenter);
    t.op("ShowSmartBannerAtTopRight", &AdsManager::ShowSmartBannerAtTopRight);
    t.op("ShowSmartBannerAtTopLeft", &AdsManager::ShowSmartBannerAtTopLeft);
    t.op("ShowSmartBannerAtBottomCenter", &AdsManager::ShowSmartBannerAtBottomCenter);
    t.op("ShowSmartBannerAtBottomRight", &AdsManager::ShowSmartBannerAtBottomRight);
    t.op("ShowSmartBannerAtBottomLeft", &AdsManager::ShowSmartBannerAtBottomLeft);
    t.op("ShowStartAppBannerAtTopCenter", &AdsManager::ShowStartAppBannerAtTopCenter);
    t.op("ShowStartAppBannerAtBottomCenter", &AdsManager::ShowStartAppBannerAtBottomCenter);
    t.op("HideStartAppBanner", &AdsManager::HideStartAppBanner);
    t.op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
    t.op("ShowLumoAd", &AdsManager::ShowLumoAd);
    t.op("ShowAd", &AdsManager::ShowAd);
    t.op("ShowLumoOrInterstitialAd", &AdsManager::ShowLumoOrInterstitialAd);
    t.op("ShowInterstitialOrLumoAd", &AdsManager::ShowInterstitialOrLumoAd);
    t.op("ShowStartAppInterstitial", &AdsManager::ShowStartAppInterstitial);
    t.op("ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd);
    t.op("ShowLumoRewardedAd", &AdsManager::ShowLumoRewardedAd);
    t.op("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    t.op("ShowStartAppRewardedVideo", &AdsManager::ShowStartAppRewardedVideo);
    t.op("ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded",
         &AdsManager::ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded);
    t.op("ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded",
         &AdsManager::ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded);
    t.op("ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded",
         &AdsManager::ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded);
    t.op("HandleShowResult", &AdsManager::HandleShowResult);
    t.op("HandleShowRewardedResult", &AdsManager::HandleShowRewardedResult);
    t.op("ShowStartAppSplashAndQuite", &AdsManager::ShowStartAppSplashAndQuite);
  });
  TypeRegistry::global().addStatic("AdmobScript._instance", &AdmobScript::_instance);
  TypeRegistry::global().addStatic("AdsManager._instance", &AdsManager::_instance);
}

}  // namespace rw
