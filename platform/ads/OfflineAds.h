// OfflineAds: the offline test ad networks (AdMob, StartApp, Lumo) behind the AdNetworks
// interface, for tests, scripted runs and the desktop build. No network is touched: a load
// completes or fails one frame after it is asked for (after `loadLatency` real seconds when
// the desktop build sets one), events reach the handlers the game registered, and every
// client call is recorded for the scripted-run `ads` trace. Deliveries run in the engine's
// frame (beginFrame), on the main thread, like every other game event.
//
// In headless runs a shown full-screen ad closes itself on the next frame; a build that draws
// the ads turns that off and closes them with closeFullScreen() when the player does.
//
// Like the real networks, the offline ones cap how often one player sees a full-screen ad:
// by default one in two minutes (OfflineAdsSettings::cap). Inside the cap every full-screen
// ad (AdMob's interstitial and rewarded ads, StartApp's ads, Lumo's videos; not the exit ad)
// has no fill: a load that completes then fails with "No fill", one loaded earlier reads as
// not loaded and shows nothing until the cap has passed, and Lumo is not ready until then.
// The game's ad calls are the same either way; only how often they fill changes.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"

namespace rw {

class Engine;

namespace offline {
class Core;
class AdmobNetwork;
class StartAppNetwork;
class LumoNetwork;
}  // namespace offline

// A full-screen ad on screen, for the build that draws them.
struct FullScreenAd {
  uint64_t id = 0;
  std::string kind;     // "interstitial", "rewarded", "startapp", "video", "exit"
  double openedAt = 0;  // engine real time
};

struct SplashScreen {
  std::string theme;
  double until = 0;  // engine real time at which it goes
};

// At most `ads` full-screen ads within any `seconds` of the game's real time; `ads` 0 lifts it.
struct FullScreenCap {
  int ads = 1;
  double seconds = 120;
  static FullScreenCap none() { return {0, 0}; }
  bool operator==(const FullScreenCap&) const = default;
};

struct OfflineAdsSettings {
  enum class Fill { Fill, NoFill };
  enum class LumoMode { Fill, NoFill, Unsupported };

  Fill admob = Fill::Fill;  // nofill: every load fails with "No fill"
  Fill startapp = Fill::Fill;
  LumoMode lumo = LumoMode::Fill;  // nofill: supported, never ready; unsupported: not supported
  lumo::ShowResult lumoResult = lumo::ShowResult::Finished;  // what every Lumo show reports
  double loadLatency = 0;  // real seconds a load takes on top of the one frame
  bool autoCloseFullScreen = true;
  FullScreenCap cap;  // how often full-screen ads fill
};

// Parses an `--ads` list such as "admob=fill,startapp=nofill,lumo=unsupported,lumo-result=skipped"
// or "cap=2/300" (two full-screen ads in 300 s; "cap=off" lifts the cap).
// Names left out keep their defaults (all fill, finished). False, with the reason in `error`
// and `out` untouched, on an unknown name, a bad value, an empty entry or a name given twice.
bool parseOfflineAds(const std::string& list, OfflineAdsSettings& out, std::string& error);
// Parses the list into the settings that installOfflineAds(engine) uses from now on.
bool configureOfflineAds(const std::string& list, std::string& error);
OfflineAdsSettings& offlineAdsSettings();

// One client call as the `ads` trace shows it; `object` is the handle of the client object
// the call was made on or created (0 for calls on a client), kept for tests.
struct AdCall {
  std::string network;  // "admob", "startapp", "lumo"
  std::string call;
  nlohmann::json args = nlohmann::json::array();
  uint64_t object = 0;
  nlohmann::json toJson() const;
};

class OfflineAds : public Subsystem, public AdNetworks {
 public:
  OfflineAds(Engine& engine, const OfflineAdsSettings& settings);
  ~OfflineAds() override;

  admob::Client& admob() override;
  startapp::Client& startapp() override;
  lumo::Service& lumo() override;

  // Delivers the loads, results and closes that have come due.
  void beginFrame() override;

  const OfflineAdsSettings& settings() const;
  // From the next request on (loads already under way keep their delay).
  void setSettings(const OfflineAdsSettings& settings);
  // Every call recorded so far (the oldest are dropped past a bound), and those since the last
  // take.
  const std::vector<AdCall>& calls() const;
  std::vector<AdCall> takeCalls();
  // {"banner": {...} or null, "interstitialLoaded", "rewardedLoaded", "startappReady", "lumoReady"}
  nlohmann::json state() const;
  // The `ads` read-out: the calls since the previous probe, then the state.
  nlohmann::json probe();
  // The read-out of a run without offline networks.
  static nlohmann::json emptyProbe();

  // Full-screen ads on screen, topmost last. Closing the topmost one reports it as the player
  // would (clicked: the player tapped the ad before it went); false when none is open.
  size_t fullScreenCount() const;
  std::vector<FullScreenAd> fullScreenAds() const;
  bool closeFullScreen(bool clicked);
  // The StartApp splash while it is up (only in builds that draw the ads).
  std::optional<SplashScreen> splash() const;
  // The player taps the visible banner: it opens, leaves the application and closes.
  bool clickBanner();
  // The banner's place on the screen (pixels, origin bottom-left) while it is shown or on its
  // way; none while it is hidden, gone or failed to load.
  std::optional<Rect> bannerPlace(const AppServices& app) const;

 private:
  std::shared_ptr<offline::Core> core_;
  std::unique_ptr<offline::AdmobNetwork> admob_;
  std::unique_ptr<offline::StartAppNetwork> startapp_;
  std::unique_ptr<offline::LumoNetwork> lumo_;
};

// Installs the offline networks into the engine once, with offlineAdsSettings() or the given
// settings; a later call returns the networks already installed.
OfflineAds& installOfflineAds(Engine& engine);
OfflineAds& installOfflineAds(Engine& engine, const OfflineAdsSettings& settings);

}  // namespace rw
