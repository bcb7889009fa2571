// AdOverlay: the offline ad networks drawn as placeholders in the window, so every ad
// flow can be seen and clicked through: the banner at its anchor and size, full-screen
// interstitials and videos with a close button, a rewarded video with a countdown and a
// skip, the StartApp splash, and the exit ad whose closing without a click quits.
// While a full-screen ad is up it takes the pointer; the game goes on beneath it. A
// full-screen ad (or the splash) takes only presses that began once it was on the screen: a
// finger that went down before it showed was meant for what was there, and stays with it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/ads/AdPlacement.h"
#include "platform/ads/OfflineAds.h"
#include "platform/core/Math.h"

namespace rw {

class GlRenderer;

class AdOverlay {
 public:
  explicit AdOverlay(OfflineAds& ads) : ads_(ads) {}
  // A press of the pointer at `pos` (pixels, origin bottom-left) that began at `pressedAtMs`
  // on the window's clock. True when the overlay took it.
  bool press(Vec2 pos, uint32_t pressedAtMs, const adplace::Screen& screen, double realtime);
  void draw(GlRenderer& r, const adplace::Screen& screen, double realtime);
  // The frame drawn last is on the screen from `nowMs` on the window's clock: the ads in it
  // that were not there before count as shown from then.
  void shown(uint32_t nowMs);

  // Seconds a video runs before it may be closed; skipping is offered after kSkipAfter.
  static constexpr double kVideoSeconds = 5.0;
  static constexpr double kSkipAfter = 2.0;

 private:
  bool onScreenBefore(std::optional<uint32_t> since, uint32_t pressedAtMs) const;
  OfflineAds& ads_;
  std::map<uint64_t, uint32_t> shownAt_;  // full-screen ads by id
  std::optional<uint32_t> splashShownAt_;
};

}  // namespace rw
