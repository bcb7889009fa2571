// The web build's window is the page: the engine runs one frame per browser animation frame,
// keeps its saved files in the browser's storage, and serves the page's scripted runs:
// `window.ringwakeScript(text)` plays JSON lines on the live game with the headless run's
// fixed frame duration and answers with the lines it printed, the last one
// {"exit": status}. A script starts as a headless run starts: the fixed-step clock at zero
// and the engine's random numbers from the run's seed. The web build links this in place of
// the desktop's WindowGame.cpp.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/EngineSetup.h"
#include "app/HeadlessAds.h"
#include "app/RunVerifier.h"
#include "app/SceneTable.h"
#include "app/ScriptRunner.h"
#include "app/WindowGame.h"
#include "platform/ads/OfflineAds.h"
#include "platform/backend/WebPage.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/DurableFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/HttpFetch.h"
#include "race/RaceState.h"

namespace rw::app {

namespace {

// The front end's build index: the page counts as ready once it shows.
constexpr int kMenuScene = 1;

struct WebGame {
  Engine engine;
  std::unique_ptr<WindowSession> session;
  float scriptDt = 1.f / 60.f;
  uint32_t seed = 1;
  bool shown = false;
};

// Lives as long as the page.
WebGame* game = nullptr;

// A phone's side of each frame: the page's safe area, and the screen kept on through a race.
void followThePage() {
  AppServices& app = game->engine.app();
  followSafeArea(app);
  app.setScreenKeptOn(game->engine.activeSceneIndex() == scenes::Race);
}

void frame() {
  followThePage();
  game->session->frame();
  if (!game->shown && game->engine.activeSceneIndex() == kMenuScene) {
    game->shown = true;
    announceGameReady();
  }
}

}  // namespace

bool windowAvailable(std::string&) { return true; }

// Starts the game and returns at once; the browser's animation frames run it from then on.
int runWindowGame(const Options& runOptions) {
  Options options = runOptions;
  game = new WebGame();
  Platform platform;
  platform.services = std::make_unique<AppServicesWeb>();
  platform.audio = openSoundDevice();
  platform.adsStayUntilClosed = true;
  platform.network = openNetwork();
  platform.pageOrigin = pageOrigin();
  if (!options.prefs) options.prefs = std::string(kBrowserStorageDir) + "/prefs.txt";
  // Every saved file reaches the browser's storage the moment it is written, not only the
  // preferences: a best time or a ghost saved a second before a reload is still there.
  setFileChangeListener(storeInBrowser);
  game->scriptDt = options.dt;
  game->seed = options.seed;
  std::string error;
  if (!setUpEngine(game->engine, options, error, std::move(platform))) {
    std::fprintf(stderr, "ringwake: %s\n", error.c_str());
    return 2;
  }
  WindowOptions wo;
  wo.width = static_cast<int>(options.screen.x);
  wo.height = static_cast<int>(options.screen.y);
  // The page sizes the canvas; the game draws one pixel per CSS pixel (see SdlWindow.h).
  wo.highDpi = false;
  wo.frameCap = 0;
  game->session = WindowSession::open(game->engine, wo, error);
  if (!game->session) {
    std::fprintf(stderr, "ringwake: the game cannot be shown: %s\n", error.c_str());
    return 2;
  }
  watchDeviceMotion(game->session->window());
  if (!game->engine.loadSceneNow(options.scene)) {
    std::fprintf(stderr, "ringwake: the scene \"%s\" could not be loaded (see the log above)\n",
                 options.scene.c_str());
    return 2;
  }
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}

}  // namespace rw::app

// The page's run verification (web/pre.js wraps this as window.ringwakeVerify): the run is
// replayed on the live game, as `ringwake --verify` replays it, and the page then shows the
// race it replayed; the player's progress is left as it was.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ringwake_verify(const unsigned char* bytes,
                                                            int length) {
  using rw::app::game;
  static std::string line;
  rw::app::RunVerdict verdict;
  if (!game || !game->session) {
    verdict.reason = "the game is not running";
  } else {
    const std::string_view run(reinterpret_cast<const char*>(bytes),
                               length > 0 ? static_cast<size_t>(length) : 0);
    verdict = rw::app::RunVerifier(game->engine).verify(run);
    game->session->window().paceFrame();
  }
  line = verdict.line();
  return line.c_str();
}

namespace {

// The lines of a run that could not start: one error line and the exit status.
const char* refuse(std::string& printed, const std::string& error) {
  printed = nlohmann::json{{"error", error}, {"line", 0}}.dump() + "\n" +
            nlohmann::json{{"exit", rw::app::ScriptRunner::kCommandError}}.dump() + "\n";
  return printed.c_str();
}

}  // namespace

// The most a script handed to ringwake_script may hold, in bytes.
extern "C" EMSCRIPTEN_KEEPALIVE size_t ringwake_script_limit() {
  return rw::app::ScriptRunner::kMaxScriptBytes;
}

// The page's scripted runs (web/pre.js wraps this as window.ringwakeScript): `length` bytes
// of UTF-8 at `text`, NUL bytes included (a line holding one is an error of that line). A
// script past the limit is refused unread (`text` may then be null). The script's frames run
// here and now, one after another, without drawing; the page shows the state they leave.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ringwake_script(const char* text, size_t length) {
  using rw::app::game;
  static std::string printed;
  if (!game || !game->session) return refuse(printed, "the game is not running");
  if (length > rw::app::ScriptRunner::kMaxScriptBytes)
    return refuse(printed, rw::app::ScriptRunner::tooLong(length));
  std::ostringstream out;
  // A script starts as a headless run does: the fixed-step clock from zero and the engine's
  // random numbers from the run's seed, so a script that loads its scene plays it out the
  // same way in the page as headless.
  game->engine.time().physicsAccumulator = 0;
  rw::Random::setSeed(game->seed);
  int status = 0;
  {
    rw::app::HeadlessAds ads(game->engine);
    rw::app::ScriptRunner runner(game->engine, game->scriptDt, out);
    std::istringstream in(std::string(text ? text : "", text ? length : 0));
    status = runner.run(in);
  }
  out << nlohmann::json{{"exit", status}}.dump() << "\n";
  // The live frames go on from here; the time the script took is not theirs.
  game->session->window().paceFrame();
  printed = out.str();
  return printed.c_str();
}
