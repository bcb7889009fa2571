// WebPage: what the web build's page offers the engine beyond SDL's canvas: addresses opened
// in a new tab, the browser's idea of the network, the device's motion sensor, each saved
// file copied on to the browser's storage as it is written, word to the page that the game
// is showing, and a phone's manners (the safe area, a buzz, the screen kept on). Only the web
// build (Emscripten) carries this.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/AppServices.h"

namespace rw {

class SdlWindow;

// Addresses open in a new tab of the player's browser (http and https only, as everywhere);
// the network is reachable while the browser says it is online; a buzz is the browser's
// vibration (where it has one) and the screen is kept on with its Screen Wake Lock.
class AppServicesWeb : public AppServicesHeadless {
 public:
  bool networkReachable() const override;
  // A text field of the page's own, under the game's entry, brings up a phone's keyboard.
  void beginTextEntry(const std::string& current) override;
  void endTextEntry() override;
  std::optional<std::string> enteredText() const override;
  bool textEntryDone() const override;
  bool canVibrate() const override;

 protected:
  bool launchAddress(const std::string& address) override;
  void buzz(int milliseconds) override;
  void keepScreenOn(bool on) override;
};

// Takes the page's safe-area insets (CSS pixels) as the screen's (pixels); once a frame.
void followSafeArea(AppServices& app);

// Feeds the device's `devicemotion` readings to the window's tilt, turned to the screen's
// current orientation. Browsers that ask the player first (iOS) get asked by the page on
// the first tap.
void watchDeviceMotion(SdlWindow& window);

// Copies one file under the storage folder as it now is (or its absence, once it was set
// aside) to the browser's storage (IndexedDB), and to the game's other tabs. Files outside
// the folder stay in memory.
void storeInBrowser(const std::filesystem::path& file);

// The folder the page mounts on the browser's storage before the game starts.
inline constexpr const char* kBrowserStorageDir = "/ringwake";

// Tells the page the first menu frame is drawn (`window.ringwakeReady`).
void announceGameReady();

}  // namespace rw
