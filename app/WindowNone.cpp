// The window build's entry points in a build without the window backend: the game always
// runs headless.
#include <cstdio>

#include "app/WindowGame.h"

namespace rw::app {

bool windowAvailable(std::string& why) {
  why = "this build has no window; running headless";
  return false;
}

int runWindowGame(const Options&) {
  std::fprintf(stderr, "ringwake: this build has no window\n");
  return 2;
}

}  // namespace rw::app
