// Application services: the few things the game asks of the device outside the
// scene (quit, open an address in the browser or store, network reachability,
// the screen (its size, pixel density, safe area and the parts overlays keep), whether the
// window has the player's attention, the folder its saved state lives in, a short
// vibration, keeping the screen on). Each has a headless twin for tests
// and scripted runs that only records what it was asked.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rw {

// Only http and https addresses leave the game; anything else is refused.
bool isOpenableAddress(const std::string& address);

// How far in from each edge of the screen the interface keeps, in pixels: a phone's notch,
// its rounded corners and its home bar.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Checks the address, records it, and hands it to the platform. Returns false when refused.
  bool openAddress(const std::string& address);
  const std::vector<std::string>& openedAddresses() const { return opened_; }
  virtual bool networkReachable() const = 0;
  virtual Vec2 screenSize() const = 0;
  virtual void setScreenSize(Vec2) {}
  // Screen pixels per point: per CSS pixel in the page, per window coordinate on the desktop
  // (1 on a plain screen, 2 or 3 on a dense one). The interface's minimum sizes are in points.
  float pixelDensity() const { return density_; }
  // Kept within [0.25, 16]; anything else (not a number included) reads as 1.
  void setPixelDensity(float density);
  const ScreenInsets& safeArea() const { return safeArea_; }
  // Negative or non-finite insets count as 0.
  void setSafeArea(const ScreenInsets& insets);
  // Parts of the screen that something drawn over the game keeps for itself (the ad banner),
  // in pixels, origin bottom-left: the interface lays itself out around them. Asked afresh
  // each time, so they are never a frame late.
  std::vector<Rect> keptAreas() const { return keptAreas_ ? keptAreas_() : std::vector<Rect>{}; }
  void setKeptAreas(std::function<std::vector<Rect>()> source) { keptAreas_ = std::move(source); }
  // A short buzz of the device, where it has something to buzz with (a phone's browser).
  virtual bool canVibrate() const { return false; }
  void vibrate(int milliseconds);
  const std::vector<int>& vibrations() const { return vibrations_; }
  // The screen stays on while this is set (a race), where the platform would dim it.
  void setScreenKeptOn(bool on);
  bool screenKeptOn() const { return screenKeptOn_; }
  // Whether the game's window has the player's attention: focused and not minimised.
  // The window reports changes; the listener hears each change once, before the frame
  // that follows it runs. Headless runs are always focused.
  bool focused() const { return focused_; }
  void setFocused(bool focused);
  void setFocusListener(std::function<void(bool focused)> listener) {
    focusListener_ = std::move(listener);
  }
  // Typing in a line of text (UiTextEntry). A platform whose keyboard comes up only for a
  // text field of its own (a phone's, in the page) opens one holding `current`; from then on
  // enteredText() is that field's text, and textEntryDone() says the player finished it.
  // Elsewhere the keys the window gets are the typing.
  virtual void beginTextEntry(const std::string&) {}
  virtual void endTextEntry() {}
  virtual std::optional<std::string> enteredText() const { return std::nullopt; }
  virtual bool textEntryDone() const { return false; }
  // The folder that holds what the game keeps between runs: the preference file and
  // anything saved beside it. None when the run keeps everything in memory (headless and
  // scripted runs, or a data folder that cannot be written).
  const std::optional<std::filesystem::path>& dataFolder() const { return dataFolder_; }
  void setDataFolder(std::optional<std::filesystem::path> folder) {
    dataFolder_ = std::move(folder);
  }

 protected:
  // Hands a checked http(s) address to the platform's opener.
  virtual bool launchAddress(const std::string& address) = 0;
  // The platform's side of vibrate() and setScreenKeptOn(); nothing by default.
  virtual void buzz(int) {}
  virtual void keepScreenOn(bool) {}

 private:
  bool quitRequested_ = false;
  float density_ = 1;
  ScreenInsets safeArea_;
  std::function<std::vector<Rect>()> keptAreas_;
  std::vector<int> vibrations_;
  bool screenKeptOn_ = false;
  std::vector<std::string> opened_;
  std::optional<std::filesystem::path> dataFolder_;
  bool focused_ = true;
  std::function<void(bool)> focusListener_;
};

// Stands in for every platform, a phone's included: it can vibrate (and records it).
class AppServicesHeadless : public AppServices {
 public:
  // Records the text entry the game opened: what it held as it opened, none once closed.
  void beginTextEntry(const std::string& current) override { textEntry_ = current; }
  void endTextEntry() override { textEntry_.reset(); }
  const std::optional<std::string>& openTextEntry() const { return textEntry_; }
  bool networkReachable() const override { return reachable_; }
  bool canVibrate() const override { return true; }
  void setNetworkReachable(bool r) { reachable_ = r; }
  Vec2 screenSize() const override { return screen_; }
  void setScreenSize(Vec2 s) override { screen_ = s; }

 protected:
  bool launchAddress(const std::string&) override { return true; }

 private:
  bool reachable_ = true;
  Vec2 screen_{1280, 720};
  std::optional<std::string> textEntry_;
};

#ifndef __EMSCRIPTEN__
// The desktop: addresses open with xdg-open (spawned directly, no shell, and waited for
// once it exits); the network is reachable when any non-loopback interface is up. (The web
// build's page has services of its own.)
class AppServicesDesktop : public AppServicesHeadless {
 public:
  bool networkReachable() const override;
  // A computer has nothing to buzz.
  bool canVibrate() const override { return false; }

 protected:
  bool launchAddress(const std::string& address) override;

 private:
  static void reapWhenDone(pid_t pid);
};
#endif

}  // namespace rw
