// Application services: the few things the game asks of the device outside the
// scene (quit, open an address in the browser or store, network reachability,
// screen size, whether the window has the player's attention, the folder its saved
// state lives in). Each has a headless twin for tests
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

 private:
  bool quitRequested_ = false;
  std::vector<std::string> opened_;
  std::optional<std::filesystem::path> dataFolder_;
  bool focused_ = true;
  std::function<void(bool)> focusListener_;
};

class AppServicesHeadless : public AppServices {
 public:
  // Records the text entry the game opened: what it held as it opened, none once closed.
  void beginTextEntry(const std::string& current) override { textEntry_ = current; }
  void endTextEntry() override { textEntry_.reset(); }
  const std::optional<std::string>& openTextEntry() const { return textEntry_; }
  bool networkReachable() const override { return reachable_; }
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

 protected:
  bool launchAddress(const std::string& address) override;

 private:
  static void reapWhenDone(pid_t pid);
};
#endif

}  // namespace rw
