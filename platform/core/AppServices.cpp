#include "platform/core/AppServices.h"

#include <cctype>
#include <cmath>

#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#endif

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace rw {

bool isOpenableAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!scheme) return false;
  size_t hostStart = address.find("://") + 3;
  if (hostStart >= address.size()) return false;
  // Control characters and spaces have no place in an address handed to the browser.
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool AppServices::openAddress(const std::string& address) {
  if (!isOpenableAddress(address)) {
    logWarning("Refused to open \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  opened_.push_back(address);
  return launchAddress(address);
}

void AppServices::setPixelDensity(float density) {
  density_ = std::isfinite(density) && density >= 0.25f && density <= 16.f ? density : 1.f;
}

void AppServices::setSafeArea(const ScreenInsets& insets) {
  auto sane = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.f; };
  safeArea_ = {sane(insets.left), sane(insets.top), sane(insets.right), sane(insets.bottom)};
}

void AppServices::vibrate(int milliseconds) {
  if (milliseconds <= 0 || !canVibrate()) return;
  // A soak never reads them back: the newest few hundred are plenty for a test.
  constexpr size_t kKept = 256;
  if (vibrations_.size() >= kKept) vibrations_.erase(vibrations_.begin());
  vibrations_.push_back(milliseconds);
  buzz(milliseconds);
}

void AppServices::setScreenKeptOn(bool on) {
  if (on == screenKeptOn_) return;
  screenKeptOn_ = on;
  keepScreenOn(on);
}

void AppServices::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (focusListener_) focusListener_(focused);
}

#ifndef __EMSCRIPTEN__
bool AppServicesDesktop::networkReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    bool isUp = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    if (isUp && !(a->ifa_flags & IFF_LOOPBACK)) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up;
}

bool AppServicesDesktop::launchAddress(const std::string& address) {
  // No shell: the address is one argument of xdg-open and cannot become a command.
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    logWarning("Could not open \"" + address + "\": xdg-open is not available");
    return false;
  }
  reapWhenDone(pid);
  return true;
}

void AppServicesDesktop::reapWhenDone(pid_t pid) {
  // The opener exits once the browser has the address; until someone waits for it, it
  // lingers as a zombie. A thread of its own waits, so the game never blocks on it.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}
#endif

}  // namespace rw
