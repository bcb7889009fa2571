// Ringwake: a jet-ski time trial through chains of rings.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Main.h"
#include "platform/core/Engine.h"

namespace {

void printHelp() {
  std::printf(
      "Ringwake %s: a jet-ski time trial through chains of rings.\n"
      "\n"
      "Usage: ringwake [options]\n"
      "  --help             show this text\n"
      "  --version          print the version\n"
      "  --headless         run without a window (a short demo of the engine)\n",
      RINGWAKE_VERSION);
}

// Runs the engine for three seconds of game time without a window and tells what happened.
int runHeadlessDemo() {
  rw::Engine engine;
  engine.registerScene({0, "demo", [](std::string&) {
                          return [](rw::Engine& e) {
                            auto* boat = e.createObject("Boat");
                            boat->setTag("Player");
                            e.createObject("Ring");
                          };
                        }});
  engine.loadSceneNow("0");
  const float dt = 1.f / 60.f;
  engine.runFrames(180, dt);
  std::printf("Headless demo: scene \"%s\" ran %llu frames, %.2f s of game time; %zu objects.\n",
              engine.activeSceneName().c_str(),
              static_cast<unsigned long long>(engine.time().frameCount), engine.time().time,
              engine.objectCount());
  return 0;
}

}  // namespace

int ringwakeMain(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      printHelp();
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("ringwake %s\n", RINGWAKE_VERSION);
      return 0;
    }
  }
  return runHeadlessDemo();
}
