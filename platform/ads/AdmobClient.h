// The AdMob ad network client, as the game's AdMob adapter uses it: banner views,
// interstitial ads, rewarded ads and the ad request builder. Implementations: the offline
// test network (OfflineAds); a device build plugs in the network's own client.
//
// Objects are shared handles: the client keeps an object alive while a load or a show of it
// is in flight, so dropping the game's handle never cuts an ad short.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdEvent.h"

namespace rw::admob {

// Standard is the fixed 320 x 50 banner; smart spans the full screen width.
enum class AdSize { Standard, Smart };
enum class AdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };
enum class Gender { Unknown, Male, Female };

struct Date {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  Gender gender = Gender::Unknown;
  std::optional<Date> birthday;
  std::optional<bool> childDirected;  // unset: the network's default treatment
  std::map<std::string, std::string> extras;
};

// Every setter returns the builder so calls chain; build() may be called more than once.
class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(const std::string& deviceId);
  AdRequestBuilder& addKeyword(const std::string& keyword);
  AdRequestBuilder& setGender(Gender gender);
  AdRequestBuilder& setBirthday(Date birthday);
  AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
  AdRequestBuilder& addExtra(const std::string& key, const std::string& value);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

struct AdFailedToLoadEventArgs {
  std::string message;
};
struct AdErrorEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0;
};

// Displayed at its anchor once its ad has loaded, without a separate show; hide and show
// toggle its visibility; destroy removes it and silences its events.
class BannerView : public AdClientObject {
 public:
  AdEvent<BannerView, AdNoArgs> onAdLoaded;
  AdEvent<BannerView, AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<BannerView, AdNoArgs> onAdOpening;
  AdEvent<BannerView, AdNoArgs> onAdClosed;
  AdEvent<BannerView, AdNoArgs> onAdLeavingApplication;

  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

// isLoaded() is true only between a completed load and its show.
class InterstitialAd : public AdClientObject {
 public:
  AdEvent<InterstitialAd, AdNoArgs> onAdLoaded;
  AdEvent<InterstitialAd, AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<InterstitialAd, AdNoArgs> onAdOpening;
  AdEvent<InterstitialAd, AdNoArgs> onAdClosed;
  AdEvent<InterstitialAd, AdNoArgs> onAdLeavingApplication;

  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class RewardedAd : public AdClientObject {
 public:
  AdEvent<RewardedAd, AdNoArgs> onAdLoaded;
  AdEvent<RewardedAd, AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<RewardedAd, AdNoArgs> onAdOpening;
  AdEvent<RewardedAd, AdErrorEventArgs> onAdFailedToShow;
  AdEvent<RewardedAd, Reward> onUserEarnedReward;
  AdEvent<RewardedAd, AdNoArgs> onAdClosed;

  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class Client {
 public:
  virtual ~Client() = default;
  virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
};

// Names as the scripted-run trace writes them: "320x50" / "smart", "top", "bottom-left", ...
const char* sizeName(AdSize size);
const char* positionName(AdPosition position);
const char* genderName(Gender gender);

}  // namespace rw::admob
