// The window as a desktop game: a race pauses itself when the window loses the player's
// attention (a real focus change on the display, or the window minimised), and the window
// comes back at the size and full-screen state it had when the player closed it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/EngineSetup.h"
#include "app/WindowGame.h"
#include "app/WindowPlacement.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SceneObject.h"
#include "race/JetSkiControls.h"

using namespace rw;

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.f / 30.f;

class FocusPause : public testing::Test {
 protected:
  void SetUp() override {
    if (!SdlWindow::displayAvailable())
      GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
    std::string why;
    ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, why)) << why;
    session = WindowSession::open(
        engine, WindowOptions{.width = 640, .height = 360, .vsync = false, .frameCap = 0}, why);
    ASSERT_NE(session, nullptr) << why;
    game = SDL_GL_GetCurrentWindow();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(engine.loadSceneNow("0"));
    // The start scene hands over to the front end; no need to draw the wait.
    engine.runFrames(36, kDt);
    ASSERT_EQ(engine.activeSceneIndex(), 1);
  }

  void TearDown() override {
    if (other) SDL_DestroyWindow(other);
  }

  // A race of level 1 with its clock running, its frames drawn in the window.
  void startRace() {
    MenuManagerState::CurrentLevel = 1;
    MenuManagerState::CurrentRings = 6;
    engine.loadScene(2);
    engine.runFrames(130, kDt);  // the start lights
    ASSERT_EQ(engine.activeSceneIndex(), 2);
    ASSERT_TRUE(race()->StartGame);
    frames(3);
  }

  JetSkiControls* race() {
    SceneObject* boat = engine.findActiveObject("Boat");
    return boat ? boat->getComponent<JetSkiControls>() : nullptr;
  }

  bool panelShown(const char* name) {
    SceneObject* panel = engine.findObject(name);
    return panel && panel->activeInHierarchy();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(session->frame(kDt));
  }

  // Draws frames until `done` holds, for at most a few seconds of real time: the window
  // system hands focus changes over with a delay of its own.
  bool framesUntil(const std::function<bool()>& done) {
    const Uint64 deadline = SDL_GetTicks64() + 5000;
    while (!done() && SDL_GetTicks64() < deadline) frames(1);
    return done();
  }

  // Moves the display's input focus from the game's window to another one, as a click on
  // another program would; true once the game's window heard of it. `clockAtLoss`: the
  // race's clock just before the frame in which the game heard it.
  bool focusAnotherWindow(float& clockAtLoss) {
    SDL_SetWindowInputFocus(game);
    if (!framesUntil([&] { return SDL_GetKeyboardFocus() == game; })) return false;
    other = SDL_CreateWindow("another program", 0, 0, 200, 100, SDL_WINDOW_SHOWN);
    return framesUntil([&] {
      if (!engine.app().focused()) return true;
      SDL_SetWindowInputFocus(other);
      clockAtLoss = race()->TimeLeft;
      return false;
    });
  }

  // Without a window manager on the virtual display nothing minimises or restores the
  // window, so the event a window manager would send comes from here.
  void windowManagerSays(SDL_WindowEventID event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = static_cast<Uint8>(event);
    ev.window.windowID = SDL_GetWindowID(game);
    SDL_PushEvent(&ev);
    frames(1);
  }
  void minimise() { windowManagerSays(SDL_WINDOWEVENT_MINIMIZED); }

  Engine engine;
  std::unique_ptr<WindowSession> session;
  SDL_Window* game = nullptr;
  SDL_Window* other = nullptr;
};

TEST_F(FocusPause, AFocusLossDuringARaceOpensThePausePanelAndStopsTheClock) {
  ASSERT_NO_FATAL_FAILURE(startRace());
  const float before = race()->TimeLeft;
  frames(5);
  const float running = race()->TimeLeft;
  ASSERT_LT(running, before) << "the clock runs before the focus goes";
  float clockAtLoss = 0;
  ASSERT_TRUE(focusAnotherWindow(clockAtLoss)) << "the game's window never heard it lost the focus";

  EXPECT_TRUE(panelShown("PausePanel"));
  EXPECT_FALSE(panelShown("InRacePanel"));
  EXPECT_TRUE(panelShown("CrossAdsPanel"));
  EXPECT_EQ(engine.timeScale(), 0.f);
  const float paused = race()->TimeLeft;
  EXPECT_EQ(paused, clockAtLoss) << "the race paused before the frame that followed the loss";
  frames(10);
  EXPECT_EQ(race()->TimeLeft, paused) << "the clock stands still";

  // The focus coming back leaves the race paused; the panel resumes it.
  SDL_SetWindowInputFocus(game);
  ASSERT_TRUE(framesUntil([&] { return engine.app().focused(); }));
  EXPECT_TRUE(panelShown("PausePanel"));
  EXPECT_EQ(race()->TimeLeft, paused);
  race()->Resume();
  frames(5);
  EXPECT_LT(race()->TimeLeft, paused);
}

TEST_F(FocusPause, AMinimisedWindowPausesTheRace) {
  ASSERT_NO_FATAL_FAILURE(startRace());
  minimise();
  EXPECT_TRUE(panelShown("PausePanel"));
  EXPECT_EQ(engine.timeScale(), 0.f);
}

// Only a race the player could pause: the menus and an open quit dialog stay as they are.
TEST_F(FocusPause, NothingElseChangesOnFocus) {
  minimise();
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_TRUE(panelShown("MainPanel"));
  EXPECT_EQ(engine.timeScale(), 1.f);

  ASSERT_NO_FATAL_FAILURE(startRace());
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&escape);
  frames(2);
  escape.type = SDL_KEYUP;
  SDL_PushEvent(&escape);
  frames(1);
  ASSERT_TRUE(panelShown("QuitPanel"));
  // Back from the first minimise, so that the next one is a change again.
  windowManagerSays(SDL_WINDOWEVENT_RESTORED);
  minimise();
  EXPECT_TRUE(panelShown("QuitPanel"));
  EXPECT_FALSE(panelShown("PausePanel"));
  EXPECT_TRUE(panelShown("InRacePanel"));
}

// A player's session, in a data folder of its own.
class WindowMemory : public testing::Test {
 protected:
  void SetUp() override {
    if (!SdlWindow::displayAvailable())
      GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
    std::string pattern = (fs::temp_directory_path() / "ringwake-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    if (!home.empty()) fs::remove_all(home, ec);
  }

  struct Session {
    app::WindowPlacement opened;
    std::map<std::string, int32_t> prefs;
  };

  // What the game's own loop would open, run for a few frames and leave behind.
  Session playSession(const app::Options& options, bool pressF11) {
    Engine engine;
    std::string why;
    app::Platform platform;
    platform.desktop = true;
    EXPECT_TRUE(app::setUpEngine(engine, options, why, std::move(platform))) << why;
    WindowOptions wo = app::windowOptionsFor(options, engine.app());
    wo.vsync = false;
    wo.frameCap = 0;
    auto session = WindowSession::open(engine, wo, why);
    EXPECT_NE(session, nullptr) << why;
    if (!session) return {};
    const Vec2 opened = session->window().drawableSize();
    if (pressF11) {
      SDL_Event ev{};
      ev.type = SDL_KEYDOWN;
      ev.key.keysym.scancode = SDL_SCANCODE_F11;
      SDL_PushEvent(&ev);
    }
    for (int i = 0; i < 3; ++i) session->frame(kDt);
    app::rememberWindowPlacement(options, engine.app(), session->window());
    return {{static_cast<int>(opened.x), static_cast<int>(opened.y), wo.fullscreen},
            engine.prefs().all()};
  }

  fs::path home;
};

TEST_F(WindowMemory, TheWindowReturnsAtItsSizeAndFullScreenState) {
  app::Options asked;
  asked.screen = {900, 500};
  asked.screenGiven = true;
  playSession(asked, false);
  const fs::path kept = home / "ringwake" / "window.json";
  ASSERT_TRUE(fs::is_regular_file(kept));

  const Session again = playSession(app::Options{}, true);
  EXPECT_EQ(again.opened.width, 900);
  EXPECT_EQ(again.opened.height, 500);
  EXPECT_FALSE(again.opened.fullscreen);
  // None of it is kept among the game's preference keys.
  EXPECT_TRUE(again.prefs.empty());

  // F11 was pressed in that session: the next opens full screen, and the windowed size
  // is still the one the player gave it.
  EXPECT_TRUE(playSession(app::Options{}, false).opened.fullscreen);
  auto stored = app::loadWindowPlacement(home / "ringwake");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->width, 900);
  EXPECT_EQ(stored->height, 500);
  EXPECT_TRUE(stored->fullscreen);
}

}  // namespace
