// The offline StartApp network: consent and splash are only recorded; interstitial-ad objects
// load one frame after each load request and show once per load; the back-press exit ad ends
// the application when the player closes it without clicking it.
#include "platform/ads/OfflineNetworks.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"

namespace rw::offline {

using nlohmann::json;

namespace {
// Read from the settings on each call, so a changed setting applies from the next load request or
// back press.
bool fills(const Core& core) { return core.settings().startapp == OfflineAdsSettings::Fill::Fill; }
// Rewarded counts as video, so closing such an ad without a click also reports the video as
// completed.
bool isVideo(startapp::AdType type) {
  return type == startapp::AdType::Video || type == startapp::AdType::Rewarded;
}
}  // namespace

StartAppAd::StartAppAd(std::weak_ptr<Core> core, uint64_t handle)
    : core_(std::move(core)), handle_(handle) {}

void StartAppAd::loadAd(startapp::AdType type) {
  auto core = core_.lock();
  if (!core) return;
  core->record("startapp", "load", json::array({startapp::adTypeName(type)}), handle_);
  // The fill setting is read now but the cap only at delivery, so an ad opened in between can
  // still make this load fail. The captured pointer keeps the object alive until then. A failure
  // leaves the flags alone: an earlier unshown load is ready again once the cap lifts.
  core->later(core->settings().loadLatency, [self = shared_from_this(), fill = fills(*core), type] {
    if (fill && !capped(self->core_)) {
      self->type_ = type;
      self->loaded_ = true;
      self->shown_ = false;
      self->onAdLoaded.raise(*self, {});
    } else {
      self->onAdLoadingFailed.raise(*self, {kNoFill});
    }
  });
}

bool StartAppAd::isReady() const { return loaded_ && !shown_ && !capped(core_); }

bool StartAppAd::showAd(const std::optional<std::string>& tag) {
  auto core = core_.lock();
  if (!core) return false;
  core->record("startapp", "show", json::array({tag ? json(*tag) : json(nullptr)}), handle_);
  if (!isReady()) return false;
  // Set before onAdShown is raised, so a handler that calls showAd() again gets false instead of
  // opening a second ad.
  shown_ = true;
  onAdShown.raise(*this, {});
  // onAdClosed comes last. A Video ad closed without a click raises completed, then closed; closed
  // with a click it raises clicked, then closed, and no completion.
  core->openFullScreen("startapp", [self = shared_from_this()](bool clicked) {
    if (clicked)
      self->onAdClicked.raise(*self, {});
    else if (isVideo(self->type_))
      self->onAdVideoCompleted.raise(*self, {});
    self->onAdClosed.raise(*self, {});
  });
  return true;
}

void StartAppNetwork::setUserConsent(const std::string& consentType, bool granted,
                                     int64_t timestampMs) {
  core_->record("startapp", "consent", json::array({consentType, granted, timestampMs}), 0);
}

std::shared_ptr<startapp::InterstitialAd> StartAppNetwork::createInterstitialAd() {
  auto ad = std::make_shared<StartAppAd>(core_, core_->newHandle());
  core_->record("startapp", "interstitialCreate", json::array(), ad->handle());
  // The list holds weak pointers, so it does not keep an ad alive after its holders release it.
  core_->startappAds.push_back(ad);
  return ad;
}

void StartAppNetwork::showSplash(const startapp::SplashConfig& config) {
  core_->record("startapp", "splash",
                json::array({startapp::splashThemeName(config.templateTheme)}), 0);
  core_->showSplash(startapp::splashThemeName(config.templateTheme));
}

bool StartAppNetwork::onBackPressed() {
  core_->record("startapp", "backPress", json::array(), 0);
  Engine* engine = &core_->engine();
  // Only the fill setting is asked, not the cap: the exit ad opens even when other full-screen ads
  // have no fill.
  if (!fills(*core_)) {
    // No exit ad to show: the player still asked to leave.
    engine->app().quit();
    return false;
  }
  core_->openFullScreen("exit", [engine](bool clicked) {
    if (!clicked) engine->app().quit();
  });
  return true;
}

bool StartAppNetwork::anyReady() const {
  auto& ads = core_->startappAds;
  // The const method can prune the list because core_ points to a non-const Core.
  std::erase_if(ads, [](const std::weak_ptr<StartAppAd>& a) { return a.expired(); });
  for (auto& weak : ads)
    if (auto ad = weak.lock(); ad && ad->isReady()) return true;
  return false;
}

}  // namespace rw::offline
