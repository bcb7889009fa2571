// WindowGame: the playable build. Opens the window and plays: on real time for a
// player, or on the fixed frame duration when a script drives it or input is recorded.
// A build without the window backend (RINGWAKE_WINDOW off) links WindowNone.cpp instead, the
// web build WebGame.cpp (its window is the page).
#pragma once

#include <string>

#include "app/Options.h"
#include "platform/backend/SdlWindow.h"
#include "platform/core/AppServices.h"

namespace rw::app {

// True when this program carries the window build and a display can be opened; otherwise
// `why` is what the player is told before the game runs headless.
bool windowAvailable(std::string& why);
// Runs the game in the window; returns the exit status.
int runWindowGame(const Options& options);

// The window a run opens: the size the run asks for or, for a player's session without
// --screen, the size and full-screen state it had when the player last closed it.
WindowOptions windowOptionsFor(const Options& options, const AppServices& app);
// Keeps the window's size and full-screen state in a player's session's data folder.
void rememberWindowPlacement(const Options& options, const AppServices& app,
                             const SdlWindow& window);

}  // namespace rw::app
