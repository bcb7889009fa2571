#include "platform/backend/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>

#include "platform/backend/SdlWindow.h"
#include "platform/input/DeviceMotion.h"

namespace rw {

// The JavaScript side of each call is in web/pre.js.

bool AppServicesWeb::networkReachable() const {
  return EM_ASM_INT({ return Module.ringwakeOnline(); }) != 0;
}

bool AppServicesWeb::launchAddress(const std::string& address) {
  // The click that asked for it came a frame ago, so the browser still counts the new tab as
  // the player's doing. With "noopener" window.open answers nothing to check.
  EM_ASM({ Module.ringwakeOpen(UTF8ToString($0)); }, address.c_str());
  return true;
}

void AppServicesWeb::beginTextEntry(const std::string& current) {
  EM_ASM({ Module.ringwakeBeginText(UTF8ToString($0)); }, current.c_str());
}

void AppServicesWeb::endTextEntry() {
  EM_ASM({ Module.ringwakeEndText(); });
}

std::optional<std::string> AppServicesWeb::enteredText() const {
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    var value = Module.ringwakeEnteredText();
    if (value == null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var at = Module._malloc(size);
    stringToUTF8(value, at, size);
    return at;
  }));
  if (!text) return std::nullopt;
  std::string value = text;
  free(text);
  return value;
}

bool AppServicesWeb::textEntryDone() const {
  return EM_ASM_INT({ return Module.ringwakeTextDone() ? 1 : 0; }) != 0;
}

bool AppServicesWeb::canVibrate() const {
  return EM_ASM_INT({ return Module.ringwakeCanVibrate(); }) != 0;
}

void AppServicesWeb::buzz(int milliseconds) {
  EM_ASM({ Module.ringwakeVibrate($0); }, milliseconds);
}

void AppServicesWeb::keepScreenOn(bool on) {
  EM_ASM({ Module.ringwakeKeepAwake($0); }, on ? 1 : 0);
}

void followSafeArea(AppServices& app) {
  auto inset = [](int side) {
    return static_cast<float>(EM_ASM_DOUBLE({ return Module.ringwakeInsets[$0]; }, side));
  };
  const float k = app.pixelDensity();
  app.setSafeArea({inset(0) * k, inset(1) * k, inset(2) * k, inset(3) * k});
}

namespace {

int screenAngle() {
  return EM_ASM_INT({ return Module.ringwakeScreenAngle(); });
}

EM_BOOL onDeviceMotion(int, const EmscriptenDeviceMotionEvent* e, void* window) {
  // A reading the device does not give arrives as NaN. (Emscripten 3.1.6 works out
  // `supportedFields` but never stores it, so it cannot be asked.)
  Vec3 reading{static_cast<float>(e->accelerationIncludingGravityX),
               static_cast<float>(e->accelerationIncludingGravityY),
               static_cast<float>(e->accelerationIncludingGravityZ)};
  if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z))
    return EM_FALSE;
  static_cast<SdlWindow*>(window)->feedDeviceMotion(
      accelerationFromDeviceMotion(reading, screenAngle()));
  return EM_FALSE;
}

}  // namespace

void watchDeviceMotion(SdlWindow& window) {
  emscripten_set_devicemotion_callback(&window, EM_FALSE, onDeviceMotion);
}

void storeInBrowser(const std::filesystem::path& file) {
  EM_ASM({ Module.ringwakeStore(UTF8ToString($0)); }, file.c_str());
}

void announceGameReady() {
  EM_ASM({ Module.ringwakeShown(); });
}

}  // namespace rw
