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

// An empty `since` means no drawn frame has held the ad yet, so no press can be meant for it.
bool AdOverlay::onScreenBefore(std::optional<uint32_t> since, uint32_t pressedAtMs) const {
  return since && pressedAtMs >= *since;
}

// Call it after the frame is drawn. The map is rebuilt from the open ads: a known id keeps its
// first time, a new one gets `nowMs`, and closed ones drop out. An ad first shown at 1000 still
// has 1000 after a call at 1016.
void AdOverlay::shown(uint32_t nowMs) {
  std::map<uint64_t, uint32_t> still;
  for (const FullScreenAd& ad : ads_.fullScreenAds()) {
    auto it = shownAt_.find(ad.id);
    still[ad.id] = it == shownAt_.end() ? nowMs : it->second;
  }
  shownAt_ = std::move(still);
  if (!ads_.splash())
    splashShownAt_.reset();
  else if (!splashShownAt_)
    splashShownAt_ = nowMs;
}

bool AdOverlay::press(Vec2 pos, uint32_t pressedAtMs, const adplace::Screen& screen,
                      double realtime) {
  // The topmost full-screen ad that was on the screen when the finger went down takes it.
  auto ads = ads_.fullScreenAds();
  // Walks from the top ad down, passing over those that came up after the press began. With ads
  // shown at 500 and 1200, a press begun at 1000 goes to the first.
  for (auto it = ads.rbegin(); it != ads.rend(); ++it) {
    const FullScreenAd& ad = *it;
    auto since = shownAt_.find(ad.id);
    if (!onScreenBefore(since == shownAt_.end() ? std::nullopt : std::optional(since->second),
                        pressedAtMs))
      continue;
    // An ad with another above it still swallows the press, but only the top one may act on it,
    // since closeFullScreen() is not told which ad to close.
    const bool topmost = ad.id == ads.back().id;
    const double age = realtime - ad.openedAt;
    if (topmost && isVideo(ad.kind)) {
      // From 2 s up to 5 s only the skip button works, from 5 s only the close button. Tapping a
      // video's card does nothing.
      const bool done = age >= kVideoSeconds;
      if (done && inside(adplace::closeButton(screen), pos))
        ads_.closeFullScreen(false);
      else if (!done && age >= kSkipAfter && inside(adplace::skipButton(screen), pos))
        ads_.closeFullScreen(false);
    } else if (topmost) {
      // The close button is tested before the card, so a press where they overlap closes the ad
      // without counting as a click.
      if (inside(adplace::closeButton(screen), pos))
        ads_.closeFullScreen(false);
      else if (inside(adplace::card(screen), pos))
        ads_.closeFullScreen(true);
    }
    return true;
  }
  // The splash takes presses and goes by itself.
  if (ads_.splash() && onScreenBefore(splashShownAt_, pressedAtMs)) return true;
  // A press older than what now covers the screen is left to the game, and must not click a banner
  // beneath the cover either.
  if (!ads.empty() || ads_.splash()) return false;
  const auto state = ads_.state();
  const auto& banner = state["banner"];
  if (banner.is_object() && banner.value("visible", false)) {
    const Rect r =
        adplace::banner(banner.value("size", "320x50"), banner.value("anchor", "bottom"), screen);
    if (inside(r, pos)) {
      ads_.clickBanner();
      return true;
    }
  }
  return false;
}

void AdOverlay::draw(GlRenderer& r, const adplace::Screen& place, double realtime) {
  const Vec2 screen = place.size;
  const auto state = ads_.state();
  const auto& banner = state["banner"];
  if (banner.is_object() && banner.value("visible", false)) {
    Rect b =
        adplace::banner(banner.value("size", "320x50"), banner.value("anchor", "bottom"), place);
    r.overlayRect(b, {0.98f, 0.85f, 0.2f, 0.95f});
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
  // Drawn in list order, so the last ad ends up on top, the one press() treats as topmost.
  for (const FullScreenAd& ad : ads_.fullScreenAds()) {
    double age = realtime - ad.openedAt;
    r.overlayRect({0, 0, screen.x, screen.y}, {0, 0, 0, 0.72f});
    Rect c = adplace::card(place);
    r.overlayRect(c, cardColor(ad.kind));
    // A slow shimmer so the placeholder reads as something playing.
    float band = static_cast<float>(std::fmod(age * 0.35, 1.0));
    r.overlayRect({c.x, c.y + c.height * band, c.width, c.height * 0.08f}, {1, 1, 1, 0.06f});
    r.overlayText(title(ad.kind), {c.x, c.y + c.height * 0.55f, c.width, c.height * 0.2f},
                  c.height * 0.08f, "middle-center", Color::white());
    std::string sub =
        ad.kind == "exit" ? "Close to leave the game, tap the ad to stay" : "Tap the ad to open it";
    if (isVideo(ad.kind)) {
      double left = std::max(0.0, kVideoSeconds - age);
      // Rounded up, so the count never reads 0 while time is left: at age 0.8, 4.2 s remain and it
      // says 5 s, with the bar at 0.16 of its width.
      sub = left > 0 ? "Video ends in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                     : "Video finished";
      float progress = static_cast<float>(std::min(1.0, age / kVideoSeconds));
      r.overlayRect({c.x + 20, c.y + 70, c.width - 40, 8}, {1, 1, 1, 0.2f});
      r.overlayRect({c.x + 20, c.y + 70, (c.width - 40) * progress, 8}, {1, 0.8f, 0.2f, 1});
      if (left > 0 && age >= kSkipAfter) {
        Rect s = adplace::skipButton(place);
        r.overlayRect(s, {1, 1, 1, 0.85f});
        r.overlayText("Skip", s, s.height * 0.5f, "middle-center", {0.1f, 0.1f, 0.15f, 1});
      }
    }
    r.overlayText(sub, {c.x, c.y + c.height * 0.38f, c.width, c.height * 0.12f}, c.height * 0.045f,
                  "middle-center", {0.85f, 0.9f, 1, 1});
    if (!isVideo(ad.kind) || age >= kVideoSeconds) {
      Rect x = adplace::closeButton(place);
      r.overlayRect(x, {1, 1, 1, 0.9f});
      r.overlayText("X", x, x.height * 0.6f, "middle-center", {0.1f, 0.1f, 0.15f, 1});
    }
  }
  // The calls above only queue quads; this sends them to OpenGL.
  r.overlayFlush();
}

}  // namespace rw
