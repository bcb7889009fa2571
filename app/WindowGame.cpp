/*
 * Runs the game in a desktop window from start to exit status. The engine is set up, a window
 * session opened and the scene loaded, in that order; frames then go through one shared step,
 * called either by the play loop or by a script runner. The same step feeds the input recorder and
 * gathers the timing and memory figures that can be printed at the end. The window's size is
 * chosen before the session opens and saved after the last frame, while the session still exists.
 */
#include "app/WindowGame.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "app/InputRecorder.h"
#include "app/SceneTable.h"
#include "app/ScriptRunner.h"
#include "app/WindowPlacement.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rw::app {

namespace {

using clock = std::chrono::steady_clock;

// The second number in statm is the resident size in pages, counted here as 4096 bytes each: 25600
// pages give 100 MB. Where the file cannot be opened, both reads fail and leave the zeros, so the
// result is 0.
double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Nine significant digits are enough to read back the same float: a dt of 1/60 is written as
// 0.0166666675, so a replay steps by exactly the recorded duration.
std::vector<std::string> replayHeader(const Options& o) {
  char dt[32];
  std::snprintf(dt, sizeof dt, "%.9g", o.dt);
  std::string args = "args: --scene " + o.scene + " --seed " + std::to_string(o.seed) + " --dt " +
                     dt + " --screen " + std::to_string(int(o.screen.x)) + "x" +
                     std::to_string(int(o.screen.y));
  if (o.ads) args += " --ads " + *o.ads;
  return {"Ringwake input recording: replay with build/ringwake --headless --script FILE and",
          args};
}

}  // namespace

WindowOptions windowOptionsFor(const Options& options, const AppServices& app) {
  WindowOptions wo;
  wo.width = static_cast<int>(options.screen.x);
  wo.height = static_cast<int>(options.screen.y);
  // A kept placement would make a reproducible run depend on the last session, so these cases
  // return before the file is read.
  if (options.reproducible() || options.screenGiven || !app.dataFolder()) return wo;
  if (auto kept = loadWindowPlacement(*app.dataFolder())) {
    wo.width = kept->width;
    wo.height = kept->height;
    wo.fullscreen = kept->fullscreen;
  }
  return wo;
}

void rememberWindowPlacement(const Options& options, const AppServices& app,
                             const SdlWindow& window) {
  // Unlike the load, --screen does not stop the save: a player's session opened at a given size
  // replaces what was kept.
  if (options.reproducible() || !app.dataFolder()) return;
  const auto [width, height] = window.windowedSize();
  saveWindowPlacement(*app.dataFolder(), {width, height, window.fullscreen()});
}

bool windowAvailable(std::string& why) {
  if (!SdlWindow::displayAvailable()) {
    why =
        "no display here (DISPLAY is unset or cannot be opened), so the game runs headless. To "
        "see it, run it on a desktop, or under a virtual display: xvfb-run -a build/ringwake "
        "--screenshot shot.png --frames 300 (scripts/play.sh does this for you).";
    return false;
  }
  return true;
}

int runWindowGame(const Options& options) {
  auto started = clock::now();
  Engine engine;
  Platform platform;
  platform.desktop = true;
  platform.services = std::make_unique<AppServicesDesktop>();
  platform.audio = openSoundDevice();
  platform.network = openNetwork();
  // Scripted runs must run through without someone to close the ads.
  platform.adsStayUntilClosed = !options.script;
  std::string error;
  if (!setUpEngine(engine, options, error, std::move(platform))) {
    std::fprintf(stderr, "ringwake: %s\n", error.c_str());
    return 2;
  }
  // Checked before the window opens, so a bad --scene ends with a message and no window appears.
  if (auto problem = sceneProblem(options.scene, assetDir())) {
    std::fprintf(stderr, "ringwake: --scene: %s\n", problem->c_str());
    return 2;
  }
  WindowOptions wo = windowOptionsFor(options, engine.app());
  // Fixed-step runs go as fast as the machine allows.
  bool fixedStep = options.script || options.record || options.frames;
  wo.vsync = !fixedStep;
  wo.frameCap = fixedStep ? 0 : 120;
  auto session = WindowSession::open(engine, wo, error);
  if (!session) {
    std::fprintf(stderr, "ringwake: the window could not open: %s\n", error.c_str());
    return 2;
  }
  if (!engine.loadSceneNow(options.scene)) {
    std::fprintf(stderr, "ringwake: the scene \"%s\" could not be loaded (see the log above)\n",
                 options.scene.c_str());
    return 2;
  }

  std::unique_ptr<InputRecorder> recorder;
  if (options.record) {
    recorder = std::make_unique<InputRecorder>(*options.record, replayHeader(options));
    if (!recorder->ok()) {
      std::fprintf(stderr, "ringwake: --record: cannot write %s\n", options.record->c_str());
      return 2;
    }
    // Attached after the starting scene has loaded, since the header's --scene makes a replay load
    // it too. The input gets a bare pointer, so the recorder must outlive its time as observer.
    engine.input().setObserver(recorder.get());
  }

  double firstFrameSeconds = 0;
  double peakResidentMb = 0;
  // The race is what the performance figures are about: its load time and its memory.
  double raceLoadSeconds = 0, raceResidentMb = 0;
  uint64_t seenGeneration = engine.sceneGeneration();
  bool open = true;
  auto step = [&] {
    // A script may have lines left when the window closes; their frames then do nothing, and the
    // session is not asked for another.
    if (!open) return;
    open = session->frame(fixedStep ? std::optional<float>(options.dt) : std::nullopt);
    if (recorder) recorder->frameDone();
    // Zero stands for "not measured yet". The figure counts from the top of runWindowGame, so
    // set-up and the first scene load are in it.
    if (firstFrameSeconds == 0)
      firstFrameSeconds = std::chrono::duration<double>(clock::now() - started).count();
    // A changed generation is how the step notices a scene loaded during play. A later race load
    // replaces the earlier figure.
    if (engine.sceneGeneration() != seenGeneration) {
      seenGeneration = engine.sceneGeneration();
      if (engine.activeSceneIndex() == 2) raceLoadSeconds = engine.lastLoadSeconds();
    }
    // Each sample opens and reads a file, so memory is looked at on every 30th frame: four times a
    // second at 120 frames a second.
    if (engine.time().frameCount % 30 == 0) {
      double mb = residentMegabytes();
      peakResidentMb = std::max(peakResidentMb, mb);
      if (engine.activeSceneIndex() == 2) raceResidentMb = std::max(raceResidentMb, mb);
    }
  };

  int status = 0;
  if (options.script) {
    ScriptRunner runner(engine, options.dt, std::cout);
    runner.setFrameStep(step);
    runner.setScreenshot([&](const std::string& file) {
      std::string why;
      return session->screenshot(file, why) ? std::string() : why;
    });
    if (*options.script == "-") {
      status = runner.run(std::cin);
    } else {
      std::ifstream in(*options.script);
      if (!in) {
        std::cout << nlohmann::json{{"error", "cannot open script " + *options.script}, {"line", 0}}
                         .dump()
                  << std::endl;
        return ScriptRunner::kCommandError;
      }
      status = runner.run(in);
    }
  } else {
    long long frames = 0;
    while (open && !engine.app().quitRequested()) {
      step();
      // Counted after the step, so --frames 300 stops once 300 frames have run. Without it the
      // loop lasts until the window closes or the game quits.
      if (options.frames && ++frames >= *options.frames) break;
    }
  }
  if (recorder) {
    // The recorder is declared after the engine and so is destroyed before it; clearing the
    // observer keeps the input from holding a dead pointer.
    engine.input().setObserver(nullptr);
    recorder->finish();
  }
  rememberWindowPlacement(options, engine.app(), session->window());
  if (options.screenshot) {
    std::string why;
    if (!session->screenshot(*options.screenshot, why)) {
      std::fprintf(stderr, "ringwake: --screenshot: %s\n", why.c_str());
      // A failed screenshot turns a good run into exit status 2 but does not hide a script's own
      // status, such as 1 for a failed `expect`.
      if (status == 0) status = 2;
    }
  }
  if (options.stats) {
    // The peak takes one last sample here, so a run that ended before a sampled frame still
    // reports its memory.
    WindowRunReport r = session->report();
    std::cout << nlohmann::json{{"stats",
                                 {{"frames", r.frames},
                                  {"medianFrameMs", r.medianFrameMs},
                                  {"p99FrameMs", r.p99FrameMs},
                                  {"drawCallsPerFrame", r.meanDrawCalls},
                                  {"objectsDrawnPerFrame", r.meanObjectsDrawn},
                                  {"trianglesPerFrame", r.meanTriangles},
                                  {"firstFrameSeconds", firstFrameSeconds},
                                  {"raceLoadSeconds", raceLoadSeconds},
                                  {"raceResidentMb", raceResidentMb},
                                  {"peakResidentMb",
                                   std::max(peakResidentMb, residentMegabytes())}}}}
                     .dump()
              << std::endl;
  }
  return status;
}

}  // namespace rw::app
