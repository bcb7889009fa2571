// Record and replay: a session in the window, driven by synthetic platform events (mouse
// clicks through the menu, keys in the race), is recorded as a script; the script replayed
// headless must bring the game to the same state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EngineSetup.h"
#include "app/InputRecorder.h"
#include "app/ScriptRunner.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "race/JetSkiControls.h"

using namespace rw;

namespace {

// Holds plain copies, so the recorded run's values can still be compared after its engine is gone.
// A missing boat leaves zeros here, which the speed and distance checks before the replay turn
// into a failure.
struct RaceState {
  int scene = -1;
  Vec3 position;
  Vec3 euler;
  float speed = 0, tilt = 0, timeLeft = 0;
  int level = -1;
};

RaceState stateOf(Engine& e) {
  RaceState s;
  s.scene = e.activeSceneIndex();
  // The level is static, shared by every engine in the process, unlike the rest of the snapshot.
  s.level = MenuManagerState::CurrentLevel;
  if (SceneObject* boat = e.findObject("Boat")) {
    s.position = boat->transform().position();
    s.euler = boat->transform().eulerAngles();
    if (auto* j = boat->getComponent<JetSkiControls>()) {
      s.speed = j->speed;
      s.tilt = j->tilt;
      s.timeLeft = j->TimeLeft;
    }
  }
  return s;
}

// A left click on a UI element, as the window system would deliver it.
void pushClick(SdlWindow& w, Engine& e, const std::string& element, bool down) {
  // Only active objects are found, so the element must already be showing. A failed assertion here
  // leaves this helper, not the test that called it.
  SceneObject* o = e.findActiveObject(element);
  ASSERT_NE(o, nullptr) << element;
  Rect r = o->getComponent<UiRect>()->screenRect();
  Vec2 size = w.drawableSize();
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = static_cast<int>(r.center().x);
  // UI rectangles measure y from the bottom and mouse events from the top: in a window 720 high, a
  // centre at y 100 is clicked at 620.
  ev.button.y = static_cast<int>(size.y - r.center().y);
  SDL_PushEvent(&ev);
}

void pushKey(SDL_Scancode key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.keysym.scancode = key;
  SDL_PushEvent(&ev);
}

}  // namespace

TEST(RecordReplay, AReplayedRecordingReachesTheSameState) {
  if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
  const auto file = std::filesystem::temp_directory_path() / "ringwake-recording.jsonl";
  const float dt = 1.f / 30.f;  // half the frames of 60 fps: the software renderer is slow
  RaceState recorded;
  {
    Engine engine;
    std::string why;
    app::Options options;
    ASSERT_TRUE(app::setUpEngine(engine, options, why));
    auto session = WindowSession::open(engine, WindowOptions{.vsync = false, .frameCap = 0}, why);
    ASSERT_NE(session, nullptr) << why;
    ASSERT_TRUE(engine.loadSceneNow("0"));
    app::InputRecorder recorder(file.string(), {"args: --scene 0"});
    engine.input().setObserver(&recorder);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        session->frame(dt);
        // Called once after each frame, so that the recorder can tell which frame an input belongs
        // to.
        recorder.frameDone();
      }
    };
    frames(36);  // the start scene hands over to the front end
    ASSERT_EQ(engine.activeSceneIndex(), 1);
    pushClick(session->window(), engine, "Play", true);
    // The press and the release are kept in separate frames, so the UI sees the button held before
    // it is let go.
    frames(1);
    pushClick(session->window(), engine, "Play", false);
    frames(10);
    pushClick(session->window(), engine, "Level0", true);
    frames(1);
    pushClick(session->window(), engine, "Level0", false);
    frames(40);
    ASSERT_EQ(engine.activeSceneIndex(), 2) << "the race of level 0";
    for (int card = 0; card < 3; ++card) {  // tap the hint cards away anywhere on screen
      SDL_Event ev{};
      ev.type = SDL_MOUSEBUTTONDOWN;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = 640;
      ev.button.y = 200;
      SDL_PushEvent(&ev);
      frames(1);
      // Only the type changes; the button and position stay from the press.
      ev.type = SDL_MOUSEBUTTONUP;
      SDL_PushEvent(&ev);
      frames(2);
    }
    frames(125);  // the lights
    pushKey(SDL_SCANCODE_W, true);
    frames(45);
    pushKey(SDL_SCANCODE_D, true);
    // D is held while W stays down, so the craft steers under power: 23 of the 98 throttle frames,
    // about 0.8 s of 3.3 s.
    frames(23);
    pushKey(SDL_SCANCODE_D, false);
    frames(30);
    pushKey(SDL_SCANCODE_W, false);
    frames(10);
    // Detached before the script is finished, and before the recorder goes out of scope ahead of
    // the engine that points to it.
    engine.input().setObserver(nullptr);
    recorder.finish();
    recorded = stateOf(engine);
  }
  // Without this check, two runs in which the craft never moved would agree and the test would
  // prove nothing.
  ASSERT_GT(recorded.speed, 5.f) << "the keys drove the craft";
  ASSERT_GT(Vec3::distance(recorded.position, Vec3{}), 1.f);

  Engine engine;
  std::string why;
  app::Options options;
  ASSERT_TRUE(app::setUpEngine(engine, options, why));
  // These statics outlive the first engine, so they are set again to keep the replay from starting
  // with what the recorded race left behind.
  MenuManagerState::CurrentLevel = 0;
  MenuManagerState::CurrentRings = 0;
  ASSERT_TRUE(engine.loadSceneNow("0"));
  std::ostringstream out;
  // The replay takes the same frame length as the recording; with another one, the same number of
  // frames would cover a different stretch of race time.
  app::ScriptRunner runner(engine, dt, out);
  std::ifstream script(file);
  ASSERT_EQ(runner.run(script), app::ScriptRunner::kOk) << out.str();
  RaceState replayed = stateOf(engine);
  EXPECT_EQ(replayed.scene, recorded.scene);
  EXPECT_EQ(replayed.level, recorded.level);
  EXPECT_NEAR(Vec3::distance(replayed.position, recorded.position), 0.f, 1e-3f);
  EXPECT_NEAR(replayed.euler.y, recorded.euler.y, 1e-2f);
  EXPECT_FLOAT_EQ(replayed.speed, recorded.speed);
  EXPECT_FLOAT_EQ(replayed.tilt, recorded.tilt);
  EXPECT_NEAR(replayed.timeLeft, recorded.timeLeft, 1e-4f);
}
