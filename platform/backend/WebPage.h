// WebPage: what the web build's page offers the engine beyond SDL's canvas: addresses opened
// in a new tab, the browser's idea of the network, the device's motion sensor, the
// preference file copied on to the browser's storage, and word to the page that the game
// is showing. Only the web build (Emscripten) carries this.
#pragma once

#include <string>

#include "platform/core/AppServices.h"

namespace rw {

class SdlWindow;

// Addresses open in a new tab of the player's browser (http and https only, as everywhere);
// the network is reachable while the browser says it is online.
class AppServicesWeb : public AppServicesHeadless {
 public:
  bool networkReachable() const override;

 protected:
  bool launchAddress(const std::string& address) override;
};

// Feeds the device's `devicemotion` readings to the window's tilt, turned to the screen's
// current orientation. Browsers that ask the player first (iOS) get asked by the page on
// the first tap.
void watchDeviceMotion(SdlWindow& window);

// Copies the in-memory files under the storage folder to the browser's storage (IndexedDB).
// Calls made while a copy is under way are folded into one more copy after it.
void persistBrowserStorage();

// The folder the page mounts on the browser's storage before the game starts.
inline constexpr const char* kBrowserStorageDir = "/ringwake";

// Tells the page the first menu frame is drawn (`window.ringwakeReady`).
void announceGameReady();

}  // namespace rw
