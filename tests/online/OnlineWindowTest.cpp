// The game online in the real window on the virtual display, against the real ringwake-board
// program on the loopback (SQLite, a worker replaying every run), with the author's run on
// course 2 as the world record: the player joins from the settings' World tab, races course 2
// with the demo driver at the wheel, sees the board's rank of that run on the level-complete
// panel, the world record and their place under the course's button, the course's board, and
// races the world record's ghost from it. Each is a screenshot (in the test's folder, kept
// for looking at) whose text is checked where the game says it is drawn.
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
#include "race/RaceBot.h"
#include "race/RaceStart.h"
#include "tests/online/RaceOnline.h"
#include "tests/window/ScreenImage.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace rw;

namespace {

namespace fs = std::filesystem;

class OnlineWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!SdlWindow::displayAvailable())
      GTEST_SKIP() << "no display; CTest runs this under xvfb-run";
    board = std::make_unique<test::BoardProgram>(data.path());
    const std::string origin = board->origin();
    ASSERT_TRUE(test::authorOnTheBoard(authorDir.path(), origin, 1));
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
    // The author's game ran before this one: a frame makes this engine the one scenes load in.
    session->frame(1.f / 60.f);
    ASSERT_TRUE(engine.loadSceneNow("1"));
  }

  template <class Done>
  bool until(Done done, double seconds = 20, float dt = 1.f / 60.f) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      session->frame(dt);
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

  rw::reliability::ScratchDir data, authorDir, dir;
  std::unique_ptr<test::BoardProgram> board;
  Engine engine;
  std::unique_ptr<WindowSession> session;
  fs::path shots;
};

TEST_F(OnlineWindow, JoinRaceSeeTheRankAndTheBoardAndRaceTheRecord) {
  // Joining, as the World tab does it.
  for (int i = 0; i < 3; ++i) session->frame(1.f / 60.f);
  auto* menu = engine.findComponent<MenuManager>();
  menu->SettingsClick();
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
  menu->BackClick();

  // Course 2 raced by the demo driver, its best sent, replayed by the board and ranked.
  menu->LevelSelection(1);
  ASSERT_TRUE(until([&] { return engine.findComponent<JetSkiControls>() != nullptr; }, 30));
  auto* craft = engine.findComponent<JetSkiControls>();
  ASSERT_TRUE(until([&] { return craft->raceStart().released(); }, 30));
  engine.findComponent<RaceBot>()->setEnabled(true);
  // Frames of a twentieth of a second: the driver decides once a physics step, so the run is
  // the one it drives at any frame rate.
  ASSERT_TRUE(until([&] { return craft->MissionAccomplished; }, 200, 1.f / 20.f));
  SceneObject& rank = at("CompletePanel", {"World"});
  ASSERT_TRUE(
      until([&] { return rank.activeInHierarchy() && textOf(rank) == "World 2nd of 2"; }, 60))
      << textOf(rank) << " / " << world.status();
  EXPECT_GT(shotAndInk("world_complete.png", rank), 12);

  // The level selection: the record and the player's place under the course's button.
  engine.prefs().setInt("LevelsCompleted", 9);
  ASSERT_TRUE(engine.loadSceneNow("1"));
  session->frame(1.f / 60.f);
  engine.findComponent<MenuManager>()->MissionsClick();
  SceneObject& line = at("LevelSelectionPanel", {"Levels", "Level1", "World"});
  ASSERT_TRUE(until([&] {
    return line.activeSelf() && textOf(line).find("- you 2nd") != std::string::npos;
  })) << textOf(line);
  EXPECT_GT(shotAndInk("world_levels.png", line), 12);

  // The course's board, and its world record raced as a ghost from it.
  auto* panel = engine.findObject("LevelSelectionPanel")->getComponent<WorldBoardPanel>();
  panel->course = 1;
  panel->Open();
  SceneObject& names = at("LevelSelectionPanel", {"WorldBoardPanel", "TopNames"});
  SceneObject& raceRecord = at("LevelSelectionPanel", {"WorldBoardPanel", "RaceRecord"});
  ASSERT_TRUE(until([&] {
    return textOf(names) == "Author > Wave Rider " && raceRecord.activeSelf();
  })) << textOf(names);
  EXPECT_GT(shotAndInk("world_board.png", names), 12);
  panel->RaceRecord();
  ASSERT_TRUE(until(
      [&] {
        auto* trial = engine.findComponent<TimeTrial>();
        return trial && trial->RivalGhostObject.get();
      },
      30))
      << world.recordStatus();
  craft = engine.findComponent<JetSkiControls>();
  ASSERT_TRUE(until([&] { return craft->raceStart().released(); }, 30));
  engine.findComponent<RaceBot>()->setEnabled(true);
  // Five seconds into the race: the record's ghost in its own tint, and the
  // player's best's.
  auto* trial = engine.findComponent<TimeTrial>();
  for (int i = 0; i < 300; ++i) session->frame(1.f / 60.f);
  ASSERT_TRUE(trial->RivalActive);
  ASSERT_TRUE(trial->GhostActive);
  std::string why;
  EXPECT_TRUE(session->screenshot(shots / "world_ghost.png", why)) << why;
  std::printf("Screenshots in %s\n", shots.c_str());
}

}  // namespace
