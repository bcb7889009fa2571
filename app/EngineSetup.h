// EngineSetup: an engine as the game runs it, from the command-line options: the component
// types of every module, the preference store, the application services, the clock and
// random seed, the engine's services (physics, audio, render, UI, GUI, offline ads, the
// game's art) and the game's scene table. The one place where the game's modules meet.
#pragma once

#include <filesystem>
#include <string>

#include "app/GameData.h"
#include "app/Options.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/AppServices.h"
#include "platform/net/HttpService.h"

namespace rw {
class Engine;
}  // namespace rw

namespace rw::app {

struct Platform {
  // The window build (it has player input to record).
  bool desktop = false;
  // The platform's services (opening addresses, network reachability) and sound device;
  // headless runs leave them unset and get the recording twins.
  std::unique_ptr<AppServicesHeadless> services;
  std::unique_ptr<AudioBackend> audio;
  // The window build draws full-screen ads until the player closes them.
  bool adsStayUntilClosed = false;
  // The network the world board is reached through; headless runs leave it unset and get
  // the recording twin, which reaches nothing. The page names its own origin.
  std::unique_ptr<HttpService> network;
  std::string pageOrigin;
};

// Registers the component types of every module the game is made of, in layer order. Called by
// setUpEngine; calling it again changes nothing.
void registerGameTypes();

// False with the reason in `error` when an option cannot be honoured (a bad --ads list).
bool setUpEngine(Engine& engine, const Options& options, std::string& error,
                 Platform platform = {});

}  // namespace rw::app
