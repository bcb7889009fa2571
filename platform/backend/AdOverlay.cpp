/*
 * Shows the ad state kept by OfflineAds and turns pointer presses into calls on it, holding no ad
 * state of its own. draw() and press() take their rectangles from the same static layout functions
 * and work out an ad's age the same way, as realtime minus openedAt, so the buttons of the top ad
 * are drawn where and when they answer. The caller must therefore pass both methods the same
 * screen size and the clock that openedAt was taken from.
 */
#include "platform/backend/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/backend/GlRenderer.h"

namespace rw {

namespace {
bool isVideo(const std::string& kind) { return kind == "rewarded" || kind == "video"; }

std::string title(const std::string& kind) {
  if (kind == "interstitial") return "AdMob test interstitial";
  if (kind == "rewarded") return "AdMob rewarded video";
  if (kind == "startapp") return "StartApp test ad";
  if (kind == "video") return "Lumo video ad";
  if (kind == "exit") return "StartApp exit ad";
  return "Test ad";
}

Color cardColor(const std::string& kind) {
  if (kind == "rewarded" || kind == "video") return {0.16f, 0.1f, 0.32f, 1};
  if (kind == "exit") return {0.42f, 0.12f, 0.16f, 1};
  if (kind == "startapp") return {0.05f, 0.3f, 0.38f, 1};
  return {0.1f, 0.25f, 0.45f, 1};
}

bool inside(Rect r, Vec2 p) { return r.contains(p); }
}  // namespace

Rect AdOverlay::bannerRect(const std::string& size, const std::string& anchor, Vec2 screen) {
  // The banner grows with the window but never shrinks: a screen 1440 high gives scale 2 and a 640
  // by 100 banner, one 600 high still gives 320 by 50.
  float scale = std::max(1.f, screen.y / 720.f);
  float w = size == "smart" ? screen.x : 320.f * scale;
  float h = 50.f * scale;
  float x = (screen.x - w) * 0.5f;
  if (anchor.find("left") != std::string::npos) x = 0;
  if (anchor.find("right") != std::string::npos) x = screen.x - w;
  // Only an anchor beginning with "top" goes to the upper edge, which is the larger y here;
  // anything else lies along the bottom.
  float y = anchor.rfind("top", 0) == 0 ? screen.y - h : 0;
  return {x, y, w, h};
}

Rect AdOverlay::cardRect(Vec2 screen) {
  float w = screen.x * 0.7f, h = screen.y * 0.7f;
  return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

Rect AdOverlay::closeRect(Vec2 screen) {
  Rect c = cardRect(screen);
  // The 36 pixel floor takes over on screens under 600 high, so the button stays large enough to
  // hit.
  float s = std::max(36.f, screen.y * 0.06f);
  return {c.x + c.width - s - 10, c.y + c.height - s - 10, s, s};
}

Rect AdOverlay::skipRect(Vec2 screen) {
  Rect c = cardRect(screen);
  float h = std::max(36.f, screen.y * 0.06f);
  // Ends 14 pixels short of the card's right edge (170 - 156), the same margin as below it.
  return {c.x + c.width - 170, c.y + 14, 156, h};
}

bool AdOverlay::press(Vec2 pos, Vec2 screen, double realtime) {
  if (ads_.splash()) return true;  // the splash takes presses and goes by itself
  auto ads = ads_.fullScreenAds();
  if (!ads.empty()) {
    // draw() paints the list front to back, so the last ad is the one on top and the only one that
    // answers.
    const FullScreenAd& top = ads.back();
    double age = realtime - top.openedAt;
    if (isVideo(top.kind)) {
      // Skip and the close button are never live together: at age 1 neither answers, at 3 only
      // Skip, from 5 on only the close button.
      bool done = age >= kVideoSeconds;
      if (done && inside(closeRect(screen), pos))
        ads_.closeFullScreen(false);
      else if (!done && age >= kSkipAfter && inside(skipRect(screen), pos))
        ads_.closeFullScreen(false);
      return true;
    }
    // The close button lies inside the card, so it is tested first; the other way round, closing
    // would count as a tap on the ad.
    if (inside(closeRect(screen), pos))
      ads_.closeFullScreen(false);
    else if (inside(cardRect(screen), pos))
      ads_.closeFullScreen(true);
    return true;
  }
  const auto state = ads_.state();
  const auto& banner = state["banner"];
  if (banner.is_object() && banner.value("visible", false)) {
    Rect r = bannerRect(banner.value("size", "320x50"), banner.value("anchor", "bottom"), screen);
    if (inside(r, pos)) {
      ads_.clickBanner();
      return true;
    }
  }
  return false;
}

void AdOverlay::draw(GlRenderer& r, Vec2 screen, double realtime) {
  const auto state = ads_.state();
  const auto& banner = state["banner"];
  if (banner.is_object() && banner.value("visible", false)) {
    Rect b = bannerRect(banner.value("size", "320x50"), banner.value("anchor", "bottom"), screen);
    r.overlayRect(b, {0.98f, 0.85f, 0.2f, 0.95f});
    // Inset by 3 pixels, which leaves the yellow rectangle beneath showing as a border.
    r.overlayRect({b.x + 3, b.y + 3, b.width - 6, b.height - 6}, {0.12f, 0.14f, 0.2f, 0.95f});
    r.overlayText("Ad  |  AdMob test banner", b, b.height * 0.36f, "middle-center",
                  {1, 0.9f, 0.4f, 1});
  }
  if (auto splash = ads_.splash()) {
    r.overlayRect({0, 0, screen.x, screen.y}, {0.07f, 0.2f, 0.36f, 1});
    r.overlayText("StartApp", {0, screen.y * 0.45f, screen.x, screen.y * 0.2f}, screen.y * 0.1f,
                  "middle-center", Color::white());
    r.overlayText("splash: " + splash->theme, {0, screen.y * 0.32f, screen.x, screen.y * 0.1f},
                  screen.y * 0.035f, "middle-center", {0.8f, 0.9f, 1, 1});
  }
  for (const FullScreenAd& ad : ads_.fullScreenAds()) {
    double age = realtime - ad.openedAt;
    r.overlayRect({0, 0, screen.x, screen.y}, {0, 0, 0, 0.72f});
    Rect c = cardRect(screen);
    r.overlayRect(c, cardColor(ad.kind));
    // A slow shimmer so the placeholder reads as something playing.
    float band = static_cast<float>(std::fmod(age * 0.35, 1.0));
    // The band climbs from the card's bottom to its top in about 2.9 seconds (1 / 0.35), then
    // starts over.
    r.overlayRect({c.x, c.y + c.height * band, c.width, c.height * 0.08f}, {1, 1, 1, 0.06f});
    r.overlayText(title(ad.kind), {c.x, c.y + c.height * 0.55f, c.width, c.height * 0.2f},
                  c.height * 0.08f, "middle-center", Color::white());
    std::string sub =
        ad.kind == "exit" ? "Close to leave the game, tap the ad to stay" : "Tap the ad to open it";
    if (isVideo(ad.kind)) {
      double left = std::max(0.0, kVideoSeconds - age);
      // Rounded up, so at age 3.2 the 1.8 seconds left read as 2, and the countdown never shows 0.
      sub = left > 0 ? "Video ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                     : "Video finished";
      float progress = static_cast<float>(std::min(1.0, age / kVideoSeconds));
      r.overlayRect({c.x + 20, c.y + 70, c.width - 40, 8}, {1, 1, 1, 0.2f});
      r.overlayRect({c.x + 20, c.y + 70, (c.width - 40) * progress, 8}, {1, 0.8f, 0.2f, 1});
      if (left > 0 && age >= kSkipAfter) {
        Rect s = skipRect(screen);
        r.overlayRect(s, {1, 1, 1, 0.85f});
        r.overlayText("Skip", s, s.height * 0.5f, "middle-center", {0.1f, 0.1f, 0.15f, 1});
      }
    }
    r.overlayText(sub, {c.x, c.y + c.height * 0.38f, c.width, c.height * 0.12f}, c.height * 0.045f,
                  "middle-center", {0.85f, 0.9f, 1, 1});
    if (!isVideo(ad.kind) || age >= kVideoSeconds) {
      Rect x = closeRect(screen);
      r.overlayRect(x, {1, 1, 1, 0.9f});
      r.overlayText("X", x, x.height * 0.6f, "middle-center", {0.1f, 0.1f, 0.15f, 1});
    }
  }
  // Rectangles and text are queued in the renderer; without this the last of them would wait for a
  // later flush.
  r.overlayFlush();
}

}  // namespace rw
