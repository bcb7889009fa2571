// The game online in the real window on the virtual display, against the world board's own
// server on the loopback: the player joins from the settings' World tab, then sees the world
// record and their place under a course's button, the course's board, and their place on
// the level-complete panel. Each is a screenshot (in the test's folder, kept for looking
// at) whose text is checked where the game says it is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/EngineSetup.h"
#include "frontend/MenuManager.h"
#include "online/WorldBoard.h"
#include "online/WorldBoardPanel.h"
#include "online/WorldSettings.h"
#include "platform/backend/WindowLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Transform.h"
#include "platform/net/HttpCurl.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"
#include "race/JetSkiControls.h"
#include "race/RaceStart.h"
#include "tests/online/RealBoard.h"
#include "tests/window/ScreenImage.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace rw;

namespace {

namespace fs = std::filesystem;

class OnlineWindow : public test::RealBoard {
 protected:
  void SetUp() override {
    if (!SdlWindow::displayAvailable())
      GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
    RealBoard::SetUp();
    shots = fs::temp_directory_path() / ("ringwake-online-window-" + std::to_string(::getpid()));
    fs::create_directories(shots);
    app::Options options;
    options.prefs = (dir.path() / "prefs.txt").string();
    options.board = origin;
    app::Platform platform;
    platform.audio = openSoundDevice();
    platform.network = std::make_unique<HttpCurl>();
    std::string why;
    ASSERT_TRUE(app::setUpEngine(engine, options, why, std::move(platform))) << why;
    session = WindowSession::open(engine, WindowOptions{.vsync = false, .frameCap = 0}, why);
    ASSERT_NE(session, nullptr) << why;
    engine.prefs().setInt("LevelsCompleted", 9);
    ASSERT_TRUE(engine.loadSceneNow("1"));
  }

  template <class Done>
  bool until(Done done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      session->frame(1.f / 60.f);
    }
    return true;
  }
  SceneObject& at(const std::string& root, std::initializer_list<const char*> names) {
    Transform* t = &engine.findObject(root)->transform();
    for (const char* n : names) t = t->find(n);
    return t->object();
  }
  std::string textOf(SceneObject& o) {
    std::string t = o.getComponent<UiText>()->text;
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  }
  // A screenshot, and how much the text at `o` stands out from what is behind it.
  double shotAndInk(const std::string& name, SceneObject& o) {
    session->frame(1.f / 60.f);
    std::string why;
    const fs::path file = shots / name;
    EXPECT_TRUE(session->screenshot(file, why)) << why;
    test::Image image;
    EXPECT_TRUE(image.load(file.string()));
    return image.stats(o.getComponent<UiRect>()->screenRect()).spread;
  }

  Engine engine;
  std::unique_ptr<WindowSession> session;
  fs::path shots;
};

TEST_F(OnlineWindow, JoinSeeTheBoardAndTheWorldRank) {
  // Joining, as the World tab does it.
  for (int i = 0; i < 3; ++i) session->frame(1.f / 60.f);
  engine.findComponent<MenuManager>()->SettingsClick();
  session->frame(1.f / 60.f);
  auto* settings = engine.findObject("SettingsPanel")->getComponent<WorldSettings>();
  settings->OpenTab();
  session->frame(1.f / 60.f);
  settings->nameEntry->text = "Wave Rider";
  settings->Join();
  WorldBoard& world = *engine.subsystem<WorldBoard>();
  ASSERT_TRUE(until([&] { return world.joined(); })) << world.status();
  SceneObject& status = at("SettingsPanel", {"WorldTab", "Status"});
  ASSERT_TRUE(until([&] { return textOf(status) == "On the world board as Wave Rider."; }));
  EXPECT_GT(shotAndInk("world_settings.png", status), 12);

  // A board of thirteen on the second course, the player eleventh.
  board::Store& store = server->store();
  for (int i = 0; i < 12; ++i) {
    const auto id = store.addPlayer("Rider" + std::string(1, static_cast<char>('A' + i)),
                                    "skeleton" + std::to_string(i), "hash" + std::to_string(i), 1);
    ASSERT_TRUE(id);
    test::judgedRun(store, *id, 1, 28'100 + i * 400);
  }
  test::judgedRun(store, *world.playerId(), 1, 28'100 + 10 * 400 - 200);

  engine.findComponent<MenuManager>()->BackClick();
  engine.findComponent<MenuManager>()->MissionsClick();
  world.refreshCourses();
  SceneObject& line = at("LevelSelectionPanel", {"Levels", "Level1", "World"});
  ASSERT_TRUE(until([&] { return line.activeSelf() && textOf(line) == "WR 28.10 - you 11th"; }))
      << textOf(line);
  EXPECT_GT(shotAndInk("world_levels.png", line), 12);

  auto* panel = engine.findObject("LevelSelectionPanel")->getComponent<WorldBoardPanel>();
  panel->course = 1;
  panel->Open();
  SceneObject& names = at("LevelSelectionPanel", {"WorldBoardPanel", "AroundNames"});
  ASSERT_TRUE(until([&] { return textOf(names).find("> Wave Rider") != std::string::npos; }));
  EXPECT_GT(shotAndInk("world_board.png", names), 12);
  panel->Close();

  // The race on that course, to the level-complete panel.
  MenuManagerState::CurrentLevel = 1;
  MenuManagerState::CurrentRings = 1;
  ASSERT_TRUE(engine.loadSceneNow("2"));
  auto* craft = engine.findComponent<JetSkiControls>();
  ASSERT_TRUE(until([&] { return craft->raceStart().released(); }));
  until([] { return false; }, 0.5);
  craft->MissionAccomplished = true;
  SceneObject& rank = at("CompletePanel", {"World"});
  ASSERT_TRUE(until([&] { return rank.activeInHierarchy() && textOf(rank) == "World 11th of 13"; }))
      << textOf(rank);
  EXPECT_GT(shotAndInk("world_complete.png", rank), 12);
  std::printf("Screenshots in %s\n", shots.c_str());
}

}  // namespace
