// The StartApp ad network client, as the ad manager uses it: user consent, interstitial-ad
// objects (load, ready, show and six events), the splash screen and the back-press exit ad.
// Implementations: the offline test network (OfflineAds); a device build plugs in the
// network's own client. The engine's ad networks hold the client's single instance.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"

namespace rw::startapp {

enum class AdType { Automatic, FullScreen, OfferWall, Video, Rewarded };

// The six splash templates, numbered as the client numbers them.
enum class SplashTheme : int32_t {
  DeepBlue = 0,
  Sky = 1,
  AshenSky = 2,
  Blaze = 3,
  Gloomy = 4,
  Ocean = 5
};

struct SplashConfig {
  SplashTheme templateTheme = SplashTheme::DeepBlue;
};

struct AdLoadingFailedArgs {
  std::string message;
};

// The loaded event fires after each successful load of this object. isReady() is true from a
// completed load until the object is shown.
class InterstitialAd : public AdClientObject {
 public:
  AdEvent<InterstitialAd, AdNoArgs> onAdLoaded;
  AdEvent<InterstitialAd, AdLoadingFailedArgs> onAdLoadingFailed;
  AdEvent<InterstitialAd, AdNoArgs> onAdShown;
  AdEvent<InterstitialAd, AdNoArgs> onAdClosed;
  AdEvent<InterstitialAd, AdNoArgs> onAdClicked;
  AdEvent<InterstitialAd, AdNoArgs> onAdVideoCompleted;

  virtual void loadAd(AdType type) = 0;
  virtual bool isReady() const = 0;
  // Shows the loaded ad; false when nothing was ready to show.
  virtual bool showAd(const std::optional<std::string>& tag) = 0;
};

class Client {
 public:
  virtual ~Client() = default;
  // timestampMs: milliseconds since 1970-01-01 00:00 UTC when the player answered.
  virtual void setUserConsent(const std::string& consentType, bool granted,
                              int64_t timestampMs) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitialAd() = 0;
  virtual void showSplash(const SplashConfig& config) = 0;
  // Shows the exit ad; the application ends when the player closes it without clicking it.
  virtual bool onBackPressed() = 0;
};

// Names as the scripted-run trace writes them: "automatic", "fullscreen", ...; "blaze", ...
const char* adTypeName(AdType type);
const char* splashThemeName(SplashTheme theme);

}  // namespace rw::startapp
