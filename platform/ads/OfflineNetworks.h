// Inside the offline ad networks: the shared core (trace, frame-driven deliveries, full-screen
// ads) and the three networks with their client objects. Objects reach the core through a
// weak handle, so an object the game still holds after the networks are gone stays inert.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/OfflineAds.h"

namespace rw::offline {

inline constexpr const char* kNoFill = "No fill";

class BannerView;
class InterstitialAd;
class RewardedAd;
class StartAppAd;

class Core {
 public:
  Core(Engine& engine, const OfflineAdsSettings& settings);

  Engine& engine() const { return *engine_; }
  const OfflineAdsSettings& settings() const { return settings_; }
  void setSettings(const OfflineAdsSettings& settings) { settings_ = settings; }
  uint64_t newHandle() { return nextHandle_++; }

  void record(const char* network, const char* call, nlohmann::json args, uint64_t object);
  const std::vector<AdCall>& calls() const { return calls_; }
  std::vector<AdCall> takeCalls();

  // Runs `work` in the first frame after this one in which `delaySeconds` of real time have
  // passed. Work that comes due while due work runs waits for the next frame.
  void later(double delaySeconds, std::function<void()> work);
  void deliverDue();

  // Puts a full-screen ad of a kind ("interstitial", "rewarded", "startapp", "video",
  // "exit") on screen; onClose(clicked) runs when it goes.
  // Every kind but "exit" counts against the cap.
  void openFullScreen(std::string kind, std::function<void(bool clicked)> onClose);
  // Inside the cap a full-screen ad has no fill, for capLeft() more seconds of real time.
  bool capped() const { return capLeft() > 0; }
  double capLeft() const;
  bool closeTopFullScreen(bool clicked);
  size_t fullScreenCount() const { return fullScreen_.size(); }
  std::vector<FullScreenAd> fullScreenAds() const;
  // The splash screen a build that draws the ads shows for a few seconds.
  void showSplash(std::string theme);
  const std::optional<SplashScreen>& splash() const { return splash_; }
  void endSplashIfDue();

  // The newest object of each kind, for the state read-out.
  std::weak_ptr<BannerView> banner;
  std::weak_ptr<InterstitialAd> interstitial;
  std::weak_ptr<RewardedAd> rewarded;
  std::vector<std::weak_ptr<StartAppAd>> startappAds;

  static constexpr size_t kCallCapacity = 20000;

 private:
  struct Pending {
    uint64_t dueFrame;
    double dueRealtime;
    std::function<void()> work;
  };
  struct FullScreen {
    uint64_t id;
    std::string kind;
    double openedAt;
    std::function<void(bool)> onClose;
  };
  bool closeFullScreen(uint64_t id, bool clicked);

  Engine* engine_;
  OfflineAdsSettings settings_;
  std::vector<AdCall> calls_;
  size_t taken_ = 0;
  std::vector<Pending> pending_;
  std::vector<FullScreen> fullScreen_;
  std::vector<double> opened_;  // real times of the full-screen ads the cap still counts
  std::optional<SplashScreen> splash_;
  uint64_t nextHandle_ = 1;
  uint64_t nextFullScreen_ = 1;
};

// Whether the networks behind `core` are inside the cap; false once they are gone.
inline bool capped(const std::weak_ptr<Core>& core) {
  auto c = core.lock();
  return c && c->capped();
}

// ---- AdMob ---------------------------------------------------------------------------------

nlohmann::json requestJson(const admob::AdRequest& request);

class BannerView final : public admob::BannerView, public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::weak_ptr<Core> core, uint64_t handle, std::string adUnit, admob::AdSize size,
             admob::AdPosition position);
  uint64_t handle() const override { return handle_; }
  void loadAd(const admob::AdRequest& request) override;
  void show() override;
  void hide() override;
  void destroy() override;

  bool destroyed() const { return destroyed_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  // Shown, or on its way to the screen: the interface keeps its place clear meanwhile, so
  // nothing moves when it arrives. A load that failed keeps nothing.
  bool keepsPlace() const { return !hidden_ && !destroyed_ && !failed_; }
  admob::AdSize size() const { return size_; }
  admob::AdPosition position() const { return position_; }
  void click();
  nlohmann::json describe() const;

 private:
  std::weak_ptr<Core> core_;
  uint64_t handle_;
  std::string adUnit_;
  admob::AdSize size_;
  admob::AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool failed_ = false;
};

class InterstitialAd final : public admob::InterstitialAd,
                             public std::enable_shared_from_this<InterstitialAd> {
 public:
  InterstitialAd(std::weak_ptr<Core> core, uint64_t handle);
  uint64_t handle() const override { return handle_; }
  void loadAd(const admob::AdRequest& request) override;
  bool isLoaded() const override;
  void show() override;
  void destroy() override;

 private:
  std::weak_ptr<Core> core_;
  uint64_t handle_;
  bool loaded_ = false;
  bool shown_ = false;
  bool destroyed_ = false;
};

class RewardedAd final : public admob::RewardedAd, public std::enable_shared_from_this<RewardedAd> {
 public:
  // What every offline rewarded video grants when it has played.
  static admob::Reward reward() { return {"coins", 10}; }

  RewardedAd(std::weak_ptr<Core> core, uint64_t handle);
  uint64_t handle() const override { return handle_; }
  void loadAd(const admob::AdRequest& request) override;
  bool isLoaded() const override;
  void show() override;

 private:
  std::weak_ptr<Core> core_;
  uint64_t handle_;
  bool loaded_ = false;
  bool shown_ = false;
};

class AdmobNetwork final : public admob::Client {
 public:
  explicit AdmobNetwork(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  std::shared_ptr<admob::BannerView> createBannerView(const std::string& adUnitId,
                                                      admob::AdSize size,
                                                      admob::AdPosition position) override;
  std::shared_ptr<admob::InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<admob::RewardedAd> createRewardedAd(const std::string& adUnitId) override;

 private:
  std::shared_ptr<Core> core_;
};

// ---- StartApp ------------------------------------------------------------------------------

class StartAppAd final : public startapp::InterstitialAd,
                         public std::enable_shared_from_this<StartAppAd> {
 public:
  StartAppAd(std::weak_ptr<Core> core, uint64_t handle);
  uint64_t handle() const override { return handle_; }
  void loadAd(startapp::AdType type) override;
  bool isReady() const override;
  bool showAd(const std::optional<std::string>& tag) override;

 private:
  std::weak_ptr<Core> core_;
  uint64_t handle_;
  startapp::AdType type_ = startapp::AdType::Automatic;
  bool loaded_ = false;
  bool shown_ = false;
};

class StartAppNetwork final : public startapp::Client {
 public:
  explicit StartAppNetwork(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  void setUserConsent(const std::string& consentType, bool granted, int64_t timestampMs) override;
  std::shared_ptr<startapp::InterstitialAd> createInterstitialAd() override;
  void showSplash(const startapp::SplashConfig& config) override;
  bool onBackPressed() override;
  bool anyReady() const;

 private:
  std::shared_ptr<Core> core_;
};

// ---- Lumo ----------------------------------------------------------------------------------

class LumoNetwork final : public lumo::Service {
 public:
  explicit LumoNetwork(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  bool isSupported() const override;
  void initialize(const std::string& gameId, bool testMode) override;
  bool isReady() const override { return ready_ && !showing_ && !core_->capped(); }
  void show(const std::string& placementId,
            std::function<void(lumo::ShowResult)> onResult) override;

 private:
  void loadNext();
  std::shared_ptr<Core> core_;
  bool initialized_ = false;
  bool ready_ = false;
  bool showing_ = false;
};

}  // namespace rw::offline
