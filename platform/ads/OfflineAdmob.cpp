// The offline AdMob network: banner views, interstitials and rewarded ads that load one frame
// after they are asked to, fail with "No fill" when the network is set to nofill, and raise
// their events as the device client does.
#include <cstdio>

#include "platform/ads/OfflineNetworks.h"

namespace rw::offline {

using nlohmann::json;

namespace {
// loadAd() captures this answer when the load is asked for, so changing the setting before
// delivery does not alter a load already under way.
bool fills(const Core& core) { return core.settings().admob == OfflineAdsSettings::Fill::Fill; }

// Pads to a fixed width: year 2014, month 3, day 9 gives "2014-03-09", ten characters plus the
// terminator in a buffer of 16. snprintf cuts a longer result instead of overrunning buf.
std::string dateText(const admob::Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}
}  // namespace

// Unset optionals become null, so the trace can tell a childDirected that was not given from an
// explicit false.
json requestJson(const admob::AdRequest& r) {
  return json{{"testDevices", r.testDevices},
              {"keywords", r.keywords},
              {"gender", admob::genderName(r.gender)},
              {"birthday", r.birthday ? json(dateText(*r.birthday)) : json(nullptr)},
              {"childDirected", r.childDirected ? json(*r.childDirected) : json(nullptr)},
              {"extras", r.extras}};
}

// ---- Banner view -----------------------------------------------------------------------------

BannerView::BannerView(std::weak_ptr<Core> core, uint64_t handle, std::string adUnit,
                       admob::AdSize size, admob::AdPosition position)
    : core_(std::move(core)),
      handle_(handle),
      adUnit_(std::move(adUnit)),
      size_(size),
      position_(position) {}

// The view holds its core weakly because the core's queue holds the view: a strong reference would
// make a cycle while a load is pending. Once the core is gone a load does nothing and raises no
// event.
void BannerView::loadAd(const admob::AdRequest& request) {
  auto core = core_.lock();
  if (!core) return;
  // Recorded before the destroyed check, so the trace also shows loads asked of a destroyed view.
  core->record("admob", "bannerLoad", json::array({requestJson(request)}), handle_);
  if (destroyed_) return;
  core->later(core->settings().loadLatency, [self = shared_from_this(), fill = fills(*core)] {
    // Checked again at delivery, because destroy() may have been called since the load was queued.
    if (self->destroyed_) return;
    if (fill) {
      // Set before the event goes out, so a handler that reads the view's state sees the finished
      // load.
      self->loaded_ = true;
      self->onAdLoaded.raise(*self, {});
    } else {
      self->failed_ = true;
      self->onAdFailedToLoad.raise(*self, {kNoFill});
    }
  });
}

// Changes the flag whether or not an ad has loaded, so a banner hidden during its load stays
// hidden when the load completes.
void BannerView::show() {
  if (auto core = core_.lock()) core->record("admob", "bannerShow", json::array(), handle_);
  hidden_ = false;
}

void BannerView::hide() {
  if (auto core = core_.lock()) core->record("admob", "bannerHide", json::array(), handle_);
  hidden_ = true;
}

// Marks the view and leaves the queue alone: a load still pending comes due, finds the flag and
// raises nothing.
void BannerView::destroy() {
  if (auto core = core_.lock()) core->record("admob", "bannerDestroy", json::array(), handle_);
  destroyed_ = true;
}

// Raises the whole tap sequence synchronously, in this order. It checks no state itself;
// OfflineAds::clickBanner() first makes sure that the banner is visible.
void BannerView::click() {
  onAdOpening.raise(*this, {});
  onAdLeavingApplication.raise(*this, {});
  onAdClosed.raise(*this, {});
}

json BannerView::describe() const {
  return json{{"visible", visible()},
              {"size", admob::sizeName(size_)},
              {"anchor", admob::positionName(position_)},
              {"adUnit", adUnit_}};
}

// ---- Interstitial ----------------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::weak_ptr<Core> core, uint64_t handle)
    : core_(std::move(core)), handle_(handle) {}

void InterstitialAd::loadAd(const admob::AdRequest& request) {
  auto core = core_.lock();
  if (!core) return;
  core->record("admob", "interstitialLoad", json::array({requestJson(request)}), handle_);
  if (destroyed_) return;
  core->later(core->settings().loadLatency, [self = shared_from_this(), fill = fills(*core)] {
    if (self->destroyed_) return;
    // Fill was fixed at the request, but the cap is tested at delivery: a load asked for shortly
    // before the cap lifts can still succeed. A failure leaves loaded_ and shown_ as they were, so
    // an ad loaded earlier is kept.
    if (fill && !capped(self->core_)) {
      self->loaded_ = true;
      // Clears the mark of an earlier show, so one object can be loaded and shown repeatedly.
      self->shown_ = false;
      self->onAdLoaded.raise(*self, {});
    } else {
      self->onAdFailedToLoad.raise(*self, {kNoFill});
    }
  });
}

// Worked out afresh on each call. An unshown ad reads as not loaded inside the cap and as loaded
// again once the cap lifts, with no new load or event.
bool InterstitialAd::isLoaded() const {
  return loaded_ && !shown_ && !destroyed_ && !capped(core_);
}

void InterstitialAd::show() {
  auto core = core_.lock();
  if (!core) return;
  core->record("admob", "interstitialShow", json::array(), handle_);
  // An interstitial that is not ready is dropped without an event, unlike RewardedAd::show(),
  // which reports the failure.
  if (!isLoaded()) return;
  // Set before onAdOpening, so a handler that calls isLoaded() or show() finds the ad used up and
  // cannot open it twice.
  shown_ = true;
  onAdOpening.raise(*this, {});
  // A destroyed interstitial stays on screen until the player closes it, but reports nothing.
  core->openFullScreen("interstitial", [self = shared_from_this()](bool clicked) {
    if (self->destroyed_) return;
    if (clicked) self->onAdLeavingApplication.raise(*self, {});
    self->onAdClosed.raise(*self, {});
  });
}

void InterstitialAd::destroy() {
  if (auto core = core_.lock())
    core->record("admob", "interstitialDestroy", json::array(), handle_);
  destroyed_ = true;
}

// ---- Rewarded ad -----------------------------------------------------------------------------

RewardedAd::RewardedAd(std::weak_ptr<Core> core, uint64_t handle)
    : core_(std::move(core)), handle_(handle) {}

// A rewarded ad has no destroy(), so no destroyed check is needed; the captured handle keeps the
// object alive until the load is delivered.
void RewardedAd::loadAd(const admob::AdRequest& request) {
  auto core = core_.lock();
  if (!core) return;
  core->record("admob", "rewardedLoad", json::array({requestJson(request)}), handle_);
  core->later(core->settings().loadLatency, [self = shared_from_this(), fill = fills(*core)] {
    if (fill && !capped(self->core_)) {
      self->loaded_ = true;
      self->shown_ = false;
      self->onAdLoaded.raise(*self, {});
    } else {
      self->onAdFailedToLoad.raise(*self, {kNoFill});
    }
  });
}

bool RewardedAd::isLoaded() const { return loaded_ && !shown_ && !capped(core_); }

void RewardedAd::show() {
  auto core = core_.lock();
  if (!core) return;
  core->record("admob", "rewardedShow", json::array(), handle_);
  if (!isLoaded()) {
    // Raised inside the show() call itself, not a frame later, so the handler runs before show()
    // returns.
    onAdFailedToShow.raise(*this, {"The rewarded ad is not loaded"});
    return;
  }
  shown_ = true;
  onAdOpening.raise(*this, {});
  // The video plays to its end before the player can close it, so the reward always comes.
  core->openFullScreen("rewarded", [self = shared_from_this()](bool) {
    // The reward comes before the close, so a handler for onAdClosed can already rely on it having
    // been granted.
    self->onUserEarnedReward.raise(*self, reward());
    self->onAdClosed.raise(*self, {});
  });
}

// ---- Client ----------------------------------------------------------------------------------

std::shared_ptr<admob::BannerView> AdmobNetwork::createBannerView(const std::string& adUnitId,
                                                                  admob::AdSize size,
                                                                  admob::AdPosition position) {
  auto view = std::make_shared<BannerView>(core_, core_->newHandle(), adUnitId, size, position);
  core_->record("admob", "bannerCreate",
                json::array({adUnitId, admob::sizeName(size), admob::positionName(position)}),
                view->handle());
  // The core refers weakly to the newest view alone. That is the one state(), clickBanner() and
  // bannerPlace() work on; an older view keeps its events but drops out of those read-outs.
  core_->banner = view;
  return view;
}

std::shared_ptr<admob::InterstitialAd> AdmobNetwork::createInterstitialAd(
    const std::string& adUnitId) {
  auto ad = std::make_shared<InterstitialAd>(core_, core_->newHandle());
  core_->record("admob", "interstitialCreate", json::array({adUnitId}), ad->handle());
  // Replaces the previous interstitial in the state read-out. The reference is weak, so the
  // returned handle is what keeps an idle ad alive.
  core_->interstitial = ad;
  return ad;
}

std::shared_ptr<admob::RewardedAd> AdmobNetwork::createRewardedAd(const std::string& adUnitId) {
  auto ad = std::make_shared<RewardedAd>(core_, core_->newHandle());
  core_->record("admob", "rewardedCreate", json::array({adUnitId}), ad->handle());
  core_->rewarded = ad;
  return ad;
}

}  // namespace rw::offline
