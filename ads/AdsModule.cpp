/*
 * Describes the ad components to the type registry, so that scene files and scripts can reach
 * their members and operations by name. registerAdsTypes registers the core types, then
 * AdmobScript and AdsManager, and last the static _instance of each. The Codec and ArgTraits
 * specialisations stand ahead of it because C++ wants a specialisation declared before the code
 * that would otherwise instantiate the general template. A banner value read from JSON goes
 * through the codec, while an ad outcome passed to an operation goes through the trait.
 */
#include "ads/AdsModule.h"

#include "ads/AdmobScript.h"
#include "ads/AdsManager.h"
#include "platform/ads/AdHandleCodec.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"

namespace rw {

// Scene files and scripts may only give one of the twelve banner values.
template <>
struct Codec<AdsManager::BannerSizeAndPosition> {
  static Json write(const AdsManager::BannerSizeAndPosition& v) { return static_cast<int32_t>(v); }
  // Returns an empty string on success and the reason on failure. The int32_t codec runs first, so
  // a value it rejects fails with its message before the range is looked at. *out keeps its old
  // value on either failure.
  static std::string read(const Json& j, AdsManager::BannerSizeAndPosition* out, RefResolver& r) {
    int32_t v = 0;
    if (auto err = Codec<int32_t>::read(j, &v, r); !err.empty()) return err;
    // Tested as an integer before the cast, so no enum value outside the list is made here: 11
    // passes, while 12 and -1 are refused.
    if (v < 0 || v >= AdsManager::kBannerSizeAndPositionCount)
      return "expected a banner size and position from 0 to 11, got " + std::to_string(v);
    // With a null out the call only validates.
    if (out) *out = static_cast<AdsManager::BannerSizeAndPosition>(v);
    return {};
  }
};

// Outcomes cross the registry as their 32-bit values.
template <>
struct ArgTraits<lumo::ShowResult> {
  static constexpr ArgKind kind = ArgKind::Int;
  // std::get throws std::bad_variant_access when the argument holds something other than an
  // int32_t, so the type named here has to agree with the Int kind above.
  static lumo::ShowResult get(const OpArg& a) {
    return static_cast<lumo::ShowResult>(std::get<int32_t>(a.value));
  }
};

void registerAdsTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();

  // Each data member here is runtime state, none a field; the three ids have namesakes among the
  // fields of AdsManager below.
  RW_REGISTER_TYPE(AdmobScript, Behaviour, [](TypeBuilder<AdmobScript>& t) {
    t.runtime(RW_MEMBER(bannerId));
    t.runtime(RW_MEMBER(interstitialId));
    t.runtime(RW_MEMBER(admobRewardedVideoId));
    t.runtime(RW_MEMBER(bannerView));
    t.runtime(RW_MEMBER(interstitial));
    t.runtime(RW_MEMBER(bannerType));
    t.runtime(RW_MEMBER(rewardedAd));
    t.op(RW_MEMBER(RequestBanner));
    t.op(RW_MEMBER(RequestInterstitial));
    t.op(RW_MEMBER(CreateAndLoadRewardedAd));
    t.op(RW_MEMBER(ShowBanner));
    t.op(RW_MEMBER(HideBanner));
    t.op(RW_MEMBER(ShowBannerAtTopCenter));
    t.op(RW_MEMBER(ShowBannerAtTopRight));
    t.op(RW_MEMBER(ShowBannerAtTopLeft));
    t.op(RW_MEMBER(ShowBannerAtBottomCenter));
    t.op(RW_MEMBER(ShowBannerAtBottomRight));
    t.op(RW_MEMBER(ShowBannerAtBottomLeft));
    t.op(RW_MEMBER(ShowSmartBannerAtTopCenter));
    t.op(RW_MEMBER(ShowSmartBannerAtTopRight));
    t.op(RW_MEMBER(ShowSmartBannerAtTopLeft));
    t.op(RW_MEMBER(ShowSmartBannerAtBottomCenter));
    t.op(RW_MEMBER(ShowSmartBannerAtBottomRight));
    t.op(RW_MEMBER(ShowSmartBannerAtBottomLeft));
    t.op(RW_MEMBER(ShowInterstitial));
    t.op(RW_MEMBER(ShowRewardedAd));
  });
  RW_REGISTER_TYPE(AdsManager, Behaviour, [](TypeBuilder<AdsManager>& t) {
    t.runtime(RW_MEMBER(admob));
    t.field(RW_MEMBER(IsAdmobTestAds));
    t.field(RW_MEMBER(IsLumoTestAds));
    // The codec above stores this as a plain number, so renumbering the enum would change what
    // values already saved in scenes mean.
    t.field(RW_MEMBER(bannerSizePos));
    t.field(RW_MEMBER(bannerId));
    t.field(RW_MEMBER(interstitialId));
    t.field(RW_MEMBER(admobRewardedVideoId));
    t.field(RW_MEMBER(LumoGameId));
    t.field(RW_MEMBER(LumoRewardedVideoPlacementId));
    t.runtime(RW_MEMBER(placementId));
    t.runtime(RW_MEMBER(StartAppAllAds));
    t.op(RW_MEMBER(ShowStartAppInitialization));
    t.op(RW_MEMBER(ShowStartAppSplashScreen));
    t.op(RW_MEMBER(ShowBanner));
    t.op(RW_MEMBER(HideBanner));
    t.op(RW_MEMBER(ShowBannerAtTopCenter));
    t.op(RW_MEMBER(ShowBannerAtTopRight));
    t.op(RW_MEMBER(ShowBannerAtTopLeft));
    t.op(RW_MEMBER(ShowBannerAtBottomCenter));
    t.op(RW_MEMBER(ShowBannerAtBottomRight));
    t.op(RW_MEMBER(ShowBannerAtBottomLeft));
    t.op(RW_MEMBER(ShowSmartBannerAtTopCenter));
    t.op(RW_MEMBER(ShowSmartBannerAtTopRight));
    t.op(RW_MEMBER(ShowSmartBannerAtTopLeft));
    t.op(RW_MEMBER(ShowSmartBannerAtBottomCenter));
    t.op(RW_MEMBER(ShowSmartBannerAtBottomRight));
    t.op(RW_MEMBER(ShowSmartBannerAtBottomLeft));
    t.op(RW_MEMBER(ShowStartAppBannerAtTopCenter));
    t.op(RW_MEMBER(ShowStartAppBannerAtBottomCenter));
    t.op(RW_MEMBER(HideStartAppBanner));
    t.op(RW_MEMBER(ShowInterstitialAd));
    t.op(RW_MEMBER(ShowLumoAd));
    t.op(RW_MEMBER(ShowAd));
    t.op(RW_MEMBER(ShowLumoOrInterstitialAd));
    t.op(RW_MEMBER(ShowInterstitialOrLumoAd));
    t.op(RW_MEMBER(ShowStartAppInterstitial));
    t.op(RW_MEMBER(ShowAdmobRewardedVideoAd));
    t.op(RW_MEMBER(ShowLumoRewardedAd));
    t.op(RW_MEMBER(ShowRewardedAd));
    t.op(RW_MEMBER(ShowStartAppRewardedVideo));
    t.op(RW_MEMBER(ShowLumoRewardedOrAdmobRewardedOrStartAppRewarded));
    t.op(RW_MEMBER(ShowAdmobRewardedOrLumoRewardedOrStartAppRewarded));
    t.op(RW_MEMBER(ShowStartAppRewardedOrAdmobRewardedOrLumoRewarded));
    // A lumo::ShowResult parameter is filled through ArgTraits above, so the caller passes the
    // outcome as an integer.
    t.op(RW_MEMBER(HandleShowResult));
    t.op(RW_MEMBER(HandleShowRewardedResult));
    t.op(RW_MEMBER(ShowStartAppSplashAndQuite));
  });
  // The address is passed, not the value the static holds at registration time.
  TypeRegistry::global().addStatic("AdmobScript._instance", &AdmobScript::_instance);
  TypeRegistry::global().addStatic("AdsManager._instance", &AdsManager::_instance);
}

}  // namespace rw
