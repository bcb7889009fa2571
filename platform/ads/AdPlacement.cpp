/*
 * Computes ad rectangles from a Screen value alone, so callers with the same screen get the same
 * places. Sizes given in points are multiplied by the density, and the two buttons are set from
 * the card's rectangle. onScreen joins these places to the offline networks' current state.
 */
#include "platform/ads/AdPlacement.h"

#include <algorithm>

#include "platform/ads/OfflineAds.h"

namespace rw::adplace {

namespace {
// Below this many points a button is no target for a thumb.
constexpr float kTouchPoints = 44.f;

// Takes points, so banner divides by the density first: 800 pixels at density 2 are 400 points,
// which gives 32 points, or 64 pixels.
float smartHeight(float screenPoints) {
  if (screenPoints <= 400) return 32;
  return screenPoints <= 720 ? 50.f : 90.f;
}
}  // namespace

Screen Screen::of(const AppServices& app) {
  return {app.screenSize(), app.pixelDensity(), app.safeArea()};
}

Rect banner(const std::string& size, const std::string& anchor, const Screen& screen) {
  const ScreenInsets& in = screen.safe;
  const float left = in.left, right = screen.size.x - in.right;
  const bool smart = size == "smart";
  const float w = smart ? right - left : 320.f * screen.density;
  const float h = (smart ? smartHeight(screen.size.y / screen.density) : 50.f) * screen.density;
  // Centred between the insets unless the anchor names a side.
  float x = (left + right - w) * 0.5f;
  if (anchor.find("left") != std::string::npos) x = left;
  if (anchor.find("right") != std::string::npos) x = right - w;
  // Matches only an anchor that starts with "top"; any other sits at the bottom. As y grows
  // upwards, the top case subtracts the banner's height.
  const float y = anchor.rfind("top", 0) == 0 ? screen.size.y - in.top - h : in.bottom;
  return {x, y, w, h};
}

Rect card(const Screen& screen) {
  const float w = screen.size.x * 0.7f, h = screen.size.y * 0.7f;
  return {(screen.size.x - w) * 0.5f, (screen.size.y - h) * 0.5f, w, h};
}

Rect closeButton(const Screen& screen) {
  const Rect c = card(screen);
  // The larger of the two wins: at density 2 on a 1000 pixel high screen, 88 against 60 gives 88.
  const float s = std::max(kTouchPoints * screen.density, screen.size.y * 0.06f);
  const float gap = 10.f * screen.density;
  return {c.x + c.width - s - gap, c.y + c.height - s - gap, s, s};
}

Rect skipButton(const Screen& screen) {
  const Rect c = card(screen);
  const float h = std::max(kTouchPoints * screen.density, screen.size.y * 0.06f);
  // Capped at 40% of the card: on a screen 400 pixels wide at density 1 the card is 280 wide and
  // the button 112, not 156.
  const float w = std::min(156.f * screen.density, c.width * 0.4f);
  return {c.x + c.width - w - 14.f * screen.density, c.y + 14.f * screen.density, w, h};
}

std::string pathOfKind(const std::string& kind) {
  if (kind == "rewarded" || kind == "video") return "ad:rewarded";
  if (kind == "exit") return "ad:splash";
  return "ad:interstitial";
}

std::vector<OnScreen> onScreen(const OfflineAds& ads, const Screen& screen) {
  std::vector<OnScreen> out;
  // Held in a local because b refers into it.
  const auto state = ads.state();
  const auto& b = state["banner"];
  if (b.is_object() && b.value("visible", false))
    out.push_back(
        {"ad:banner", banner(b.value("size", "320x50"), b.value("anchor", "bottom"), screen)});
  const Rect whole{0, 0, screen.size.x, screen.size.y};
  if (ads.splash()) out.push_back({"ad:splash", whole});
  for (const FullScreenAd& ad : ads.fullScreenAds()) out.push_back({pathOfKind(ad.kind), whole});
  return out;
}

}  // namespace rw::adplace
