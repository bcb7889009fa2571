// HeadlessAds: while it lives, the game's ads behave as in a headless run: full-screen ads
// end themselves and every ad loads at once, with no cap. Scripted runs and replays of run
// files in a player's game use it; the player's ads come back as they were after.
#pragma once

#include "platform/ads/OfflineAds.h"
#include "platform/core/Engine.h"

namespace rw::app {

class HeadlessAds {
 public:
  explicit HeadlessAds(Engine& engine) : ads_(engine.subsystem<OfflineAds>()) {
    if (!ads_) return;
    saved_ = ads_->settings();
    OfflineAdsSettings headless = saved_;
    headless.autoCloseFullScreen = true;
    headless.loadLatency = 0;
    headless.cap = FullScreenCap::none();
    ads_->setSettings(headless);
  }
  ~HeadlessAds() {
    if (ads_) ads_->setSettings(saved_);
  }
  HeadlessAds(const HeadlessAds&) = delete;
  HeadlessAds& operator=(const HeadlessAds&) = delete;

 private:
  OfflineAds* ads_;
  OfflineAdsSettings saved_;
};

}  // namespace rw::app
