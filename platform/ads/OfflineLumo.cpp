// The offline Lumo service: ready one frame after initialisation when it fills; each show
// plays full screen, reports the configured outcome when it closes, then loads the next video.
#include "platform/ads/OfflineNetworks.h"

namespace rw::offline {

using nlohmann::json;

bool LumoNetwork::isSupported() const {
  return core_->settings().lumo != OfflineAdsSettings::LumoMode::Unsupported;
}

void LumoNetwork::initialize(const std::string& gameId, bool testMode) {
  core_->record("lumo", "initialize", json::array({gameId, testMode}), 0);
  if (!isSupported() || initialized_) return;
  initialized_ = true;
  loadNext();
}

// The service keeps its next video coming by itself: one that comes inside the cap has no
// fill, and the service asks again as the cap lifts.
void LumoNetwork::loadNext() {
  if (core_->settings().lumo != OfflineAdsSettings::LumoMode::Fill) return;
  core_->later(core_->settings().loadLatency, [this] {
    if (!core_->capped()) {
      ready_ = true;
      return;
    }
    core_->later(core_->capLeft(), [this] { loadNext(); });
  });
}

void LumoNetwork::show(const std::string& placementId,
                       std::function<void(lumo::ShowResult)> onResult) {
  core_->record("lumo", "show", json::array({placementId}), 0);
  if (!isReady()) {
    // Nothing to play: the outcome still arrives, asynchronously, as the service reports it.
    core_->later(0, [onResult] {
      if (onResult) onResult(lumo::ShowResult::Failed);
    });
    return;
  }
  showing_ = true;
  core_->openFullScreen("video", [this, onResult, result = core_->settings().lumoResult](bool) {
    showing_ = false;
    ready_ = false;
    loadNext();
    if (onResult) onResult(result);
  });
}

}  // namespace rw::offline
