// AdOverlay: the offline ad networks drawn as placeholders in the window, so every ad
// flow can be seen and clicked through: the banner at its anchor and size, full-screen
// interstitials and videos with a close button, a rewarded video with a countdown and a
// skip, the StartApp splash, and the exit ad whose closing without a click quits.
// While a full-screen ad is up it takes the pointer; the game goes on beneath it.
#pragma once

#include "platform/ads/OfflineAds.h"
#include "platform/core/Math.h"

namespace rw {

class GlRenderer;

class AdOverlay {
 public:
  explicit AdOverlay(OfflineAds& ads) : ads_(ads) {}
  // A press of the pointer at `pos` (pixels, origin bottom-left). True when the overlay took it.
  bool press(Vec2 pos, Vec2 screen, double realtime);
  void draw(GlRenderer& r, Vec2 screen, double realtime);

  // Layout, shared by drawing and hit-testing.
  static Rect bannerRect(const std::string& size, const std::string& anchor, Vec2 screen);
  static Rect cardRect(Vec2 screen);
  static Rect closeRect(Vec2 screen);
  static Rect skipRect(Vec2 screen);
  // Seconds a video runs before it may be closed; skipping is offered after kSkipAfter.
  static constexpr double kVideoSeconds = 5.0;
  static constexpr double kSkipAfter = 2.0;

 private:
  OfflineAds& ads_;
};

}  // namespace rw
