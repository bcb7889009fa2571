/*
 * Maps the StartApp enums to fixed lowercase names. The strings are literals, so callers never
 * free them. A number outside the enum passes its switch and gets the final return: "automatic"
 * for an ad type, "unknown" for a theme.
 */
#include "platform/ads/StartAppClient.h"

namespace rw::startapp {

const char* adTypeName(AdType type) {
  switch (type) {
    case AdType::Automatic: return "automatic";
    case AdType::FullScreen: return "fullscreen";
    case AdType::OfferWall: return "offerwall";
    case AdType::Video: return "video";
    case AdType::Rewarded: return "rewarded";
  }
  return "automatic";
}

const char* splashThemeName(SplashTheme theme) {
  switch (theme) {
    case SplashTheme::DeepBlue: return "deep-blue";
    case SplashTheme::Sky: return "sky";
    case SplashTheme::AshenSky: return "ashen-sky";
    case SplashTheme::Blaze: return "blaze";
    case SplashTheme::Gloomy: return "gloomy";
    case SplashTheme::Ocean: return "ocean";
  }
  return "unknown";
}

}  // namespace rw::startapp
