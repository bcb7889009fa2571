// AdPlacement: where the offline ads sit on the screen, for the window's placeholders, their
// taps, the interface that lays itself out around the banner, and the scripted runs' `ui`
// read-out. Sizes are in points (CSS pixels in the page), as the networks' own are: a
// standard banner is 320 x 50 points on any screen; a smart banner spans the width and is
// 32, 50 or 90 points tall as the screen is up to 400, up to 720 or more points tall.
// Rectangles are pixels, origin bottom-left.
#pragma once

#include <string>
#include <vector>

#include "platform/core/AppServices.h"
#include "platform/core/Math.h"

namespace rw {

class OfflineAds;

namespace adplace {

// The screen the ads are placed on: pixels, pixels per point, the safe area's insets.
struct Screen {
  Vec2 size;
  float density = 1;
  ScreenInsets safe;
  static Screen of(const AppServices& app);
};

// `size` is "320x50" or "smart"; `anchor` one of the `ads` read-out's anchors ("top",
// "bottom-left", ...). The banner keeps to the safe area, as the network's own does.
Rect banner(const std::string& size, const std::string& anchor, const Screen& screen);
// The full-screen ad's card, its close button and a video's skip button.
Rect card(const Screen& screen);
Rect closeButton(const Screen& screen);
Rect skipButton(const Screen& screen);

// An ad on screen as the `ui` read-out names it: "ad:banner", "ad:interstitial",
// "ad:rewarded" or "ad:splash".
struct OnScreen {
  std::string path;
  Rect rect;
};
// The ads on screen now, in drawing order (the banner, the splash, then the full-screen ads
// from the bottom up).
std::vector<OnScreen> onScreen(const OfflineAds& ads, const Screen& screen);
// The `ui` name of a full-screen ad's kind ("interstitial", "startapp", "rewarded", "video",
// "exit").
std::string pathOfKind(const std::string& kind);

}  // namespace adplace
}  // namespace rw
