// The game's link to a world board, on a headless engine with the desktop's real network:
// against FaultServer, a board in every kind of trouble (the client's fault table: down,
// slow, 500, garbage, cut, refused, busy, and a full queue), where the game plays on with a
// clear status and nothing queued is lost; and against the real board server (joining,
// names refused with the board's rules, renaming, the courses, the settings' World tab, the
// level selection's world records and a course's board).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/EngineSetup.h"
#include "board/BoardServer.h"
#include "frontend/MenuManager.h"
#include "online/WorldBoard.h"
#include "online/WorldBoardPanel.h"
#include "online/WorldSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Probe.h"
#include "platform/core/SaveFiles.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/HttpCurl.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"
#include "race/JetSkiControls.h"
#include "race/RaceStart.h"
#include "race/RivalGhost.h"
#include "race/RunFile.h"
#include "race/TimeTrial.h"
#include "race/TrialRecords.h"
#include "tests/net/FaultServer.h"
#include "tests/online/RaceOnline.h"
#include "tests/online/RealBoard.h"
#include "tests/reliability/ScratchDir.h"

using namespace rw;
using rw::test::Fault;
using rw::test::FaultServer;
using rw::test::judgedRun;
using rw::test::RealBoard;
namespace fs = std::filesystem;

namespace {

const std::string kKey = "rwk_" + std::string(43, 'K');
const std::string kRun = std::string("RWRN\x01\x00", 6) + "a run's inputs";

// A game on the headless engine whose saved files live in `dir`, with the real network.
struct Game {
  Engine engine;
  WorldBoard* board = nullptr;
  uint64_t frames = 0;

  Game(const fs::path& dir, const std::optional<std::string>& address) {
    engine.setPrefs(
        std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir / "prefs.txt")));
    board = &installWorldBoard(engine, std::make_unique<HttpCurl>(), address, "");
  }
  // Plays frames (each a little slower than the network) until `done`, for at most
  // `seconds` of wall time; true when it came.
  template <class Done>
  bool until(Done done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.runFrames(1, 1.f / 60.f);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  RunOutcome::State verdict(int course) const { return board->verdict(course).state; }
};

// An account already joined on `origin`, as a game that joined earlier left it.
void joinedBefore(const fs::path& dir, const std::string& origin) {
  Engine engine;
  engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir / "prefs.txt")));
  BoardAccount account;
  account.address = origin;
  account.name = "Wave Rider";
  account.players[origin] = {17, kKey};
  ASSERT_EQ(account.save(engine.saves()), "");
}

// The queue as a game starting now would read it from the files.
SendQueue queueOnDisk(const fs::path& dir) {
  Engine engine;
  engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir / "prefs.txt")));
  return SendQueue::load(engine.saves());
}

bool contains(const std::string& text, const std::string& words) {
  return text.find(words) != std::string::npos;
}

// ---- The fault table ------------------------------------------------------------------

struct FaultCase {
  const char* name;
  Fault fault;
  const char* status;  // words the status line shows during the fault
  bool refused;        // the run leaves the queue
};

class ClientFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ClientFaults, GamePlaysOnAndNothingQueuedIsLost) {
  const FaultCase& c = GetParam();
  reliability::ScratchDir dir;
  FaultServer server(c.fault);
  server.setSlowness(std::chrono::milliseconds(10'000));
  const bool down = std::string(c.name) == "down";
  if (down) server.goDown();
  joinedBefore(dir.path(), server.origin());
  Game game(dir.path(), std::nullopt);
  ASSERT_TRUE(game.board->joined());

  game.board->submitBest(3, 5231, kRun);
  ASSERT_EQ(queueOnDisk(dir.path()).runs.size(), 1u) << "the run is saved before it is sent";
  if (std::string(c.name) == "slow") {
    ASSERT_TRUE(game.until([&] { return server.slowUnderWay() > 0; }));
    const uint64_t before = game.frames;
    ASSERT_TRUE(game.until([&] { return contains(game.board->status(), c.status); }));
    // The frames go on while the board takes its time.
    game.until([&] { return game.frames > before + 200; }, 5);
    EXPECT_GT(server.slowUnderWay(), 0) << "the board answered before the frames went on";
    EXPECT_GT(game.frames, before + 200);
  } else {
    ASSERT_TRUE(game.until([&] { return contains(game.board->status(), c.status); }))
        << game.board->status();
  }
  if (c.refused) {
    EXPECT_EQ(game.verdict(3), RunOutcome::State::Invalid);
    EXPECT_EQ(game.board->verdict(3).reason, "The run passed 3 rings of 5.");
    EXPECT_TRUE(game.board->queue().runs.empty());
    EXPECT_TRUE(queueOnDisk(dir.path()).runs.empty());
    // Shown once: the run is not sent again.
    game.until([] { return false; }, 1);
    EXPECT_EQ(server.seen().size(), 1u);
    return;
  }
  if (std::string(c.name) != "slow") {
    ASSERT_EQ(queueOnDisk(dir.path()).runs.size(), 1u);
    EXPECT_EQ(queueOnDisk(dir.path()).runs[0].file, kRun);
  }

  // The board is well again: the run arrives, once.
  if (down) server.comeBack();
  server.setFault(Fault::Good);
  ASSERT_TRUE(game.until([&] { return game.verdict(3) == RunOutcome::State::Valid; }, 40))
      << game.board->status();
  EXPECT_EQ(game.board->verdict(3).rank, 12);
  EXPECT_EQ(server.runsTaken(), (std::map<std::string, int>{{kRun, 1}}));
  EXPECT_TRUE(queueOnDisk(dir.path()).runs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Board, ClientFaults,
    testing::Values(
        FaultCase{"down", Fault::Good, "out of reach (nothing answers at that address)", false},
        FaultCase{"slow", Fault::Slow, "slow to answer", false},
        FaultCase{"error_500", Fault::Error500, "has a fault (The board failed to answer.)", false},
        FaultCase{"garbage", Fault::Garbage, "answer could not be read", false},
        FaultCase{"cut", Fault::Cut, "closed before the whole answer came", false},
        FaultCase{"refused", Fault::Refused,
                  "refused your run on course 4: The run passed 3 rings of 5.", true},
        FaultCase{"busy", Fault::Busy, "has a fault (Too many runs wait.)", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldBoard, AFullQueueKeepsEveryQueuedRunAndSaysSo) {
  reliability::ScratchDir dir;
  FaultServer server;
  server.goDown();
  joinedBefore(dir.path(), server.origin());
  Game game(dir.path(), std::nullopt);
  std::vector<std::string> files;
  for (size_t i = 0; i < SendQueue::kMaxRuns; ++i) {
    files.push_back(kRun + std::to_string(i));
    game.board->submitBest(static_cast<int>(i % 10), 5000 - static_cast<int>(i), files.back());
  }
  game.board->submitBest(9, 4000, kRun + "one too many");
  EXPECT_EQ(game.verdict(9), RunOutcome::State::NotQueued);
  EXPECT_TRUE(contains(game.board->status(), "queue on this device is full (16 runs wait)"))
      << game.board->status();
  EXPECT_EQ(queueOnDisk(dir.path()).runs.size(), SendQueue::kMaxRuns);

  server.comeBack();
  ASSERT_TRUE(game.until([&] { return game.board->queue().runs.empty(); }, 60))
      << game.board->status();
  std::map<std::string, int> once;
  for (const std::string& f : files) once[f] = 1;
  EXPECT_EQ(server.runsTaken(), once);
}

TEST(WorldBoard, AQueuedRunOutlivesTheGameAndArrivesOnce) {
  reliability::ScratchDir dir;
  FaultServer server;
  server.goDown();
  joinedBefore(dir.path(), server.origin());
  {
    Game game(dir.path(), std::nullopt);
    game.board->submitBest(2, 3100, kRun);
    ASSERT_TRUE(game.until([&] { return contains(game.board->status(), "out of reach"); }));
  }
  server.comeBack();
  Game again(dir.path(), std::nullopt);
  ASSERT_TRUE(again.until([&] { return again.board->queue().runs.empty(); }))
      << again.board->status();
  EXPECT_EQ(server.runsTaken(), (std::map<std::string, int>{{kRun, 1}}));
}

TEST(WorldBoard, WithoutABoardNothingIsQueuedOrSent) {
  reliability::ScratchDir dir;
  Engine engine;
  engine.setPrefs(
      std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir.path() / "prefs.txt")));
  auto network = std::make_unique<HttpHeadless>();
  HttpHeadless& seen = *network;
  WorldBoard& board = installWorldBoard(engine, std::move(network), std::nullopt, "");
  board.submitBest(1, 2000, kRun);
  board.refreshCourses();
  board.join("Wave Rider");
  engine.runFrames(10, 1.f / 60.f);
  EXPECT_FALSE(board.enabled());
  EXPECT_TRUE(board.queue().runs.empty());
  EXPECT_TRUE(seen.requests().empty());
  EXPECT_EQ(board.status(), "Set a world board address first.");
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.board-queue.txt"));
}

// ---- The key ----------------------------------------------------------------------------

TEST(WorldBoard, TheKeyStaysWithTheBoardThatIssuedIt) {
  reliability::ScratchDir dir;
  FaultServer home, other;
  home.goDown();
  joinedBefore(dir.path(), home.origin());
  LogRecord::instance().clear();
  Game game(dir.path(), std::nullopt);
  game.board->submitBest(3, 5231, kRun);
  ASSERT_TRUE(game.until([&] { return contains(game.board->status(), "out of reach"); }));

  // Another board: the run waits for a player there, and the key never goes to it.
  EXPECT_EQ(game.board->setAddress(other.origin()), "");
  EXPECT_FALSE(game.board->joined());
  game.until([] { return false; }, 1);
  EXPECT_FALSE(other.seen().empty()) << "the courses are asked for";
  for (const auto& r : other.seen()) {
    EXPECT_FALSE(contains(r.head, "rwk_")) << r.head;
    EXPECT_NE(r.path, "/api/v1/runs");
  }
  EXPECT_EQ(game.board->queue().runs.size(), 1u);

  // Never in the log, never in what a script can read, readable by the player alone.
  for (const LogEntry& e : LogRecord::instance().entries()) EXPECT_FALSE(contains(e.text, kKey));
  const nlohmann::json probe = (*findProbe("board"))(game.engine);
  EXPECT_FALSE(contains(probe.dump(), kKey));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "prefs.board.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

struct AddressCase {
  const char* typed;
  const char* origin;  // empty: refused
};

class BoardAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(BoardAddresses, AreReadOrRefused) {
  std::string problem;
  const auto a = parseBoardAddress(GetParam().typed, problem);
  if (std::string(GetParam().origin).empty()) {
    EXPECT_FALSE(a) << GetParam().typed;
    EXPECT_FALSE(problem.empty());
  } else {
    ASSERT_TRUE(a) << problem;
    EXPECT_EQ(a->origin(), GetParam().origin);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, BoardAddresses,
    testing::Values(AddressCase{"board.example.com", "https://board.example.com"},
                    AddressCase{"HTTPS://Board.Example.com:443/", "https://board.example.com"},
                    AddressCase{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                    AddressCase{"http://localhost:9", "http://localhost:9"},
                    AddressCase{"http://[::1]:8080", "http://[::1]:8080"},
                    // Plain http to another machine would show the key to the way there.
                    AddressCase{"http://board.example.com", ""},
                    AddressCase{"http://127.0.0.1.example.com", ""},
                    AddressCase{"ftp://board.example.com", ""},
                    AddressCase{"https://user:pass@board.example.com", ""},
                    AddressCase{"https://board.example.com:99999", ""},
                    AddressCase{"https://board.example.com/../x", ""},
                    AddressCase{"https://bo ard.example.com", ""}, AddressCase{"", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BoardAddress, ThePageMayUseItsOwnOriginOverHttp) {
  std::string problem;
  EXPECT_TRUE(parseBoardAddress("http://192.0.2.7:8080", problem, "http://192.0.2.7:8080"));
  EXPECT_FALSE(parseBoardAddress("http://192.0.2.7:8081", problem, "http://192.0.2.7:8080"));
}

// ---- Against the real board ----------------------------------------------------------

TEST_F(RealBoard, JoinsRenamesAndShowsTheNameRulesWhenRefused) {
  Game game(dir.path(), origin);
  game.board->join("x");
  ASSERT_TRUE(game.until([&] { return !game.board->joining(); }));
  EXPECT_FALSE(game.board->joined());
  EXPECT_TRUE(contains(game.board->status(), "did not take that name: A name is 3 to 16"))
      << game.board->status();

  game.board->join("Wave Rider");
  ASSERT_TRUE(game.until([&] { return game.board->joined(); })) << game.board->status();
  EXPECT_EQ(game.board->status(), "On the world board as Wave Rider.");
  EXPECT_EQ(game.board->name(), "Wave Rider");

  // Someone else wants a name that reads the same.
  reliability::ScratchDir elsewhere;
  Game rival(elsewhere.path(), origin);
  rival.board->join("wave_rider");
  ASSERT_TRUE(rival.until([&] { return !rival.board->joining(); }));
  EXPECT_FALSE(rival.board->joined());
  EXPECT_TRUE(contains(rival.board->status(), "is taken")) << rival.board->status();

  game.board->join("Ring Chaser");
  ASSERT_TRUE(game.until([&] { return game.board->name() == "Ring Chaser"; }))
      << game.board->status();
  const auto player = server->store().player(*game.board->playerId());
  ASSERT_TRUE(player);
  EXPECT_EQ(player->name, "Ring Chaser");

  // The account survives the game.
  const int64_t id = *game.board->playerId();
  Game later(dir.path(), std::nullopt);
  EXPECT_EQ(later.board->address(), origin);
  EXPECT_EQ(later.board->playerId(), id);
}

TEST_F(RealBoard, ReadsEveryCourseAndABoardPage) {
  Game game(dir.path(), origin);
  game.board->refreshCourses();
  ASSERT_TRUE(game.until([&] { return game.board->course(1) != nullptr; }));
  EXPECT_EQ(game.board->course(1)->total, 0);
  EXPECT_FALSE(game.board->course(1)->record);
  game.board->requestBoard(1);
  ASSERT_TRUE(game.until([&] {
    const BoardPage* p = game.board->boardPage(1);
    return p && (p->loaded || !p->problem.empty());
  }));
  EXPECT_TRUE(game.board->boardPage(1)->loaded) << game.board->boardPage(1)->problem;
  EXPECT_TRUE(game.board->boardPage(1)->top.empty());
}

}  // namespace

// The settings' World tab, played as a player would, against the real board.
TEST_F(RealBoard, TheWorldTabJoinsAndSaysWhyANameIsRefused) {
  Engine engine;
  app::Options options;
  options.prefs = (dir.path() / "prefs.txt").string();
  app::Platform platform;
  platform.network = std::make_unique<HttpCurl>();
  std::string why;
  ASSERT_TRUE(app::setUpEngine(engine, options, why, std::move(platform))) << why;
  ASSERT_TRUE(engine.loadSceneNow("1"));
  engine.runFrames(3, 1.f / 60.f);
  SceneObject* tab = engine.findObject("WorldTab");
  ASSERT_NE(tab, nullptr);
  auto* settings = engine.findObject("SettingsPanel")->getComponent<WorldSettings>();
  ASSERT_NE(settings, nullptr);
  engine.findObject("SettingsPanel")->setActive(true);
  settings->OpenTab();
  engine.runFrames(1, 1.f / 60.f);
  EXPECT_TRUE(tab->activeSelf());
  UiText* status = tab->transform().find("Status")->object().getComponent<UiText>();
  // The status line wraps its words; read as one line.
  auto shown = [&] {
    std::string t = status->text;
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  };
  EXPECT_EQ(shown(), "No world board: the game plays offline. Give a board's address to join.");

  settings->addressEntry->text = origin;
  settings->nameEntry->text = "x";
  settings->Join();
  auto until = [&](auto done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.runFrames(1, 1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return contains(shown(), "did not take that name: A name is 3 to 16"); }))
      << shown();
  settings->nameEntry->text = "Wave Rider";
  settings->Join();
  ASSERT_TRUE(until([&] { return shown() == "On the world board as Wave Rider."; })) << shown();
  EXPECT_TRUE(engine.subsystem<WorldBoard>()->joined());
}

// The level selection with a board set: each course's world record and the player's place
// under its button, and a course's board panel with its top ten and the places around the
// player.
TEST_F(RealBoard, TheLevelSelectionShowsTheWorldRecordsAndABoard) {
  Engine engine;
  app::Options options;
  options.prefs = (dir.path() / "prefs.txt").string();
  options.board = origin;
  app::Platform platform;
  platform.network = std::make_unique<HttpCurl>();
  std::string why;
  ASSERT_TRUE(app::setUpEngine(engine, options, why, std::move(platform))) << why;
  WorldBoard& world = *engine.subsystem<WorldBoard>();
  world.join("Wave Rider");
  auto until = [&](auto done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.runFrames(1, 1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return world.joined(); })) << world.status();
  board::Store& store = server->store();
  const std::vector<std::string> others = {
      "Ring Chaser", "Foam Fox",    "Spray Queen", "Buoy Boss",   "Wake Maker",  "Surf Ace",
      "Tide Turner", "Gate Keeper", "Ripple",      "Splash Dash", "Reef Runner", "Salt Spray"};
  for (size_t i = 0; i < others.size(); ++i) {
    const auto id =
        store.addPlayer(others[i], "skeleton" + std::to_string(i), "hash" + std::to_string(i), 1);
    ASSERT_TRUE(id);
    judgedRun(store, *id, 2, 28'100 + static_cast<int64_t>(i) * 400);
  }
  // Eleventh of thirteen: between the sixth and the seventh hundred of a second behind.
  judgedRun(store, *world.playerId(), 2, 28'100 + 10 * 400 - 200);

  engine.prefs().setInt("LevelsCompleted", 9);
  ASSERT_TRUE(engine.loadSceneNow("1"));
  engine.runFrames(2, 1.f / 60.f);
  auto* menu = engine.findObject("Menu")->getComponent<MenuManager>();
  menu->MissionsClick();
  UiText* worldLine = engine.findObject("LevelSelectionPanel")
                          ->transform()
                          .find("Levels")
                          ->find("Level2")
                          ->find("World")
                          ->object()
                          .getComponent<UiText>();
  ASSERT_TRUE(
      until([&] { return worldLine->object().activeSelf() && contains(worldLine->text, "you"); }));
  EXPECT_EQ(worldLine->text, "WR 28.10 - you 11th");
  SceneObject* level3World = &engine.findObject("LevelSelectionPanel")
                                  ->transform()
                                  .find("Levels")
                                  ->find("Level3")
                                  ->find("World")
                                  ->object();
  EXPECT_FALSE(level3World->activeSelf()) << "a course no one has raced shows no record";

  auto* panel = engine.findObject("LevelSelectionPanel")->getComponent<WorldBoardPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->openButton->activeSelf());
  panel->course = 2;
  panel->Open();
  auto textOf = [&](const char* name) {
    return panel->panel->transform().find(name)->object().getComponent<UiText>()->text;
  };
  ASSERT_TRUE(until([&] {
    return contains(textOf("Status"), "13 players") && !textOf("AroundRanks").empty();
  })) << textOf("Status");
  EXPECT_EQ(textOf("TopRanks"), "1st\n2nd\n3rd\n4th\n5th\n6th\n7th\n8th\n9th\n10th\n");
  EXPECT_TRUE(textOf("TopNames").starts_with("Ring Chaser\nFoam Fox\n")) << textOf("TopNames");
  EXPECT_TRUE(textOf("TopTimes").starts_with("28.10\n28.50\n")) << textOf("TopTimes");
  EXPECT_EQ(textOf("AroundRanks"), "9th\n10th\n11th\n12th\n13th\n");
  EXPECT_TRUE(contains(textOf("AroundNames"), "> Wave Rider\n")) << textOf("AroundNames");
  EXPECT_EQ(textOf("Title"), "World board - course 3");
}

// The page served by a board takes that board without a word from the player, unless the
// player turned the board off; a page from a server that is no board stays offline.
struct PageCase {
  const char* name;
  int healthStatus;
  bool turnedOff;
  bool online;
};

class PageOrigin : public testing::TestWithParam<PageCase> {};

TEST_P(PageOrigin, UsesItsOwnBoardWhenItIsOne) {
  const PageCase& c = GetParam();
  const std::string page = "http://192.0.2.7:8080";
  reliability::ScratchDir dir;
  if (c.turnedOff) {
    Engine engine;
    engine.setPrefs(
        std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir.path() / "prefs.txt")));
    BoardAccount account;
    account.off = true;
    ASSERT_EQ(account.save(engine.saves()), "");
  }
  Engine engine;
  engine.setPrefs(
      std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir.path() / "prefs.txt")));
  auto network = std::make_unique<HttpHeadless>();
  HttpHeadless& seen = *network;
  network->setResponder([&](const HttpRequest& r) {
    HttpAnswer a;
    a.status = r.url == page + "/healthz" ? c.healthStatus : 404;
    a.body = a.status == 200 ? R"({"status":"ok"})" : R"({"error":"not_found"})";
    return a;
  });
  WorldBoard& board = installWorldBoard(engine, std::move(network), std::nullopt, page);
  engine.runFrames(3, 1.f / 60.f);
  EXPECT_EQ(board.enabled(), c.online);
  EXPECT_EQ(board.address(), c.online ? page : "");
  if (c.turnedOff) {
    EXPECT_TRUE(seen.requests().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Page, PageOrigin,
                         testing::Values(PageCase{"served_by_a_board", 200, false, true},
                                         PageCase{"served_by_no_board", 404, false, false},
                                         PageCase{"board_turned_off", 200, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level-complete panel's world line when the board refuses the race's run (this board
// takes no run at all; a race finished by hand is no run anyway): it says so, whatever place
// the player holds on the course.
TEST_F(RealBoard, TheCompletePanelSaysWhenTheBoardRefusedTheRun) {
  Engine engine;
  app::Options options;
  options.prefs = (dir.path() / "prefs.txt").string();
  options.board = origin;
  app::Platform platform;
  platform.network = std::make_unique<HttpCurl>();
  std::string why;
  ASSERT_TRUE(app::setUpEngine(engine, options, why, std::move(platform))) << why;
  WorldBoard& world = *engine.subsystem<WorldBoard>();
  world.join("Wave Rider");
  auto until = [&](auto done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.runFrames(1, 1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return world.joined(); })) << world.status();
  board::Store& store = server->store();
  for (int i = 0; i < 2; ++i) {
    const auto id = store.addPlayer(i ? "Foam Fox" : "Ring Chaser", "skeleton" + std::to_string(i),
                                    "hash" + std::to_string(i), 1);
    ASSERT_TRUE(id);
    judgedRun(store, *id, 1, 30'000 + i * 10'000);
  }
  judgedRun(store, *world.playerId(), 1, 35'000);

  MenuManagerState::CurrentLevel = 1;
  MenuManagerState::CurrentRings = 1;
  ASSERT_TRUE(engine.loadSceneNow("2"));
  engine.runFrames(2, 1.f / 60.f);
  auto* craft = engine.findComponent<JetSkiControls>();
  ASSERT_NE(craft, nullptr);
  ASSERT_TRUE(until([&] { return craft->raceStart().released(); }));
  engine.runFrames(30, 1.f / 60.f);
  craft->MissionAccomplished = true;
  SceneObject* panel = engine.findObject("CompletePanel");
  ASSERT_TRUE(until([&] { return panel->activeSelf(); }));
  SceneObject& line = panel->transform().find("World")->object();
  auto shown = [&] {
    std::string t = line.getComponent<UiText>()->text;
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  };
  ASSERT_TRUE(until([&] {
    return line.activeSelf() && shown() == "World: your run did not count";
  })) << shown();
  EXPECT_EQ(world.verdict(1).state, RunOutcome::State::Invalid);
  EXPECT_TRUE(world.queue().runs.empty());
}

// A world record whose file does not hold up when this game replays it is never raced:
// bytes that are no run (refused before any race is loaded: the player stays where they
// were), and a real run that claims a time its inputs do not give (replayed: the race
// loads without the record's ghost).
struct BadRecord {
  const char* name;
  std::function<std::string()> file;
  const char* why;
  bool raceLoaded;
};

class RecordFiles : public RealBoard, public testing::WithParamInterface<BadRecord> {};

TEST_P(RecordFiles, ThatDoNotVerifyAreNeverShown) {
  const BadRecord& c = GetParam();
  test::OnlineGame game(dir.path(), origin);
  ASSERT_TRUE(game.join("Wave Rider")) << game.world->status();
  const std::string file = c.file();
  const auto id = server->store().addPlayer("Ring Chaser", "ringchaser", "hash", 1);
  ASSERT_TRUE(id);
  judgedRun(server->store(), *id, 1, 20'000, file);
  ASSERT_TRUE(game.engine.loadSceneNow(std::to_string(scenes::FrontEnd)));
  game.world->refreshCourses();
  ASSERT_TRUE(game.until([&] {
    const WorldCourse* wc = game.world->course(1);
    return wc && wc->record;
  }));
  const uint64_t scene = game.engine.sceneGeneration();
  game.world->raceRecord(1, true);
  ASSERT_TRUE(game.until([&] {
    return !game.world->fetchingRecord() && contains(game.world->recordStatus(), "not shown");
  })) << game.world->recordStatus();
  EXPECT_TRUE(contains(game.world->recordStatus(), c.why)) << game.world->recordStatus();
  game.engine.runFrames(3, 1.f / 60.f);
  EXPECT_EQ(game.engine.subsystem<RivalGhost>()->of(1), nullptr);
  TimeTrial* trial = game.trial();
  EXPECT_EQ(trial != nullptr, c.raceLoaded);
  if (trial) {
    EXPECT_EQ(trial->RivalGhostObject.get(), nullptr);
  } else {
    EXPECT_EQ(game.engine.sceneGeneration(), scene);
  }
  // The player's saved files are untouched by the replay: no best, no run queued.
  EXPECT_EQ(TrialRecords::load(game.engine.saves()).find(1), nullptr);
  EXPECT_TRUE(game.world->queue().runs.empty());
}

std::string claimsASecondLess() {
  std::string error;
  std::optional<RunFile> run = RunFile::decode(test::authorRun(1), error);
  if (!run) return {};
  run->time -= 100;
  for (int32_t& split : run->splits) split -= 100;
  return run->encode();
}

INSTANTIATE_TEST_SUITE_P(
    Board, RecordFiles,
    testing::Values(BadRecord{"no_run", [] { return std::string("run of 7 20000"); },
                              "the run file", false},
                    BadRecord{"claims_a_second_less", claimsASecondLess, "not the claimed", true}),
    [](const auto& info) { return std::string(info.param.name); });
