// EngineSetup: an engine as the game runs it, from the command-line options: the
// preference store, the application services, the clock and random seed, every engine
// service this build carries (physics, audio, render, UI, GUI, offline ads) and the
// game's scene table.
#pragma once

#include <filesystem>
#include <string>

#include "app/Options.h"
#include "platform/core/Engine.h"

namespace rw::app {

// The folder that holds scenes/ and templates/.
std::filesystem::path assetDir();

// False with the reason in `error` when an option cannot be honoured (a bad --ads list).
bool setUpEngine(Engine& engine, const Options& options, std::string& error);

}  // namespace rw::app
