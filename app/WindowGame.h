// WindowGame: the playable build. Opens the window and plays: on real time for a
// player, or on the fixed frame duration when a script drives it or input is recorded.
#pragma once

#include "app/Options.h"

namespace rw::app {

// True when this program carries the window build and a display can be opened.
bool windowAvailable(std::string& why);
// Runs the game in the window; returns the exit status.
int runWindowGame(const Options& options);

}  // namespace rw::app
