// RaceOnline: the game online against the real ringwake-board program on the loopback (its
// SQLite store in a scratch folder, one validation worker replaying every run), and a
// player's game on the game's own engine with the desktop's real network. Races are driven
// by the demo driver, taking the wheel as the lights go out, so every run sent is one the
// game really recorded and the board really replays.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/EngineSetup.h"
#include "online/WorldBoard.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/net/HttpCurl.h"
#include "platform/ui/UiText.h"
#include "race/CourseTable.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/RaceStart.h"
#include "race/RaceState.h"
#include "race/TimeTrial.h"
#include "tests/board/BoardProcess.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::test {

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The author's run of `level`, as the game ships it: a real run file anyone can verify.
inline std::string authorRun(int level) {
  return slurp(std::filesystem::path(RINGWAKE_SOURCE_DIR) / "assets" / "author" /
               ("Level" + std::to_string(level) + ".run"));
}

// The real program on a loopback port (the same one again after a stop, when given).
class BoardProgram {
 public:
  explicit BoardProgram(const std::filesystem::path& data) : data_(data) { start(0); }
  void start(int port) {
    process_ = std::make_unique<BoardProcess>(
        std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(port), "--db",
                                 "sqlite:" + (data_ / "board.db").string(), "--workers", "1",
                                 "--replay-seconds", "20"},
        data_ / "board.log");
    port_ = process_->port();
  }
  void stop() {
    process_->stop();
    process_.reset();
  }
  void startAgain() { start(port_); }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& data() const { return data_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<BoardProcess> process_;
  int port_ = 0;
};

// A player's game: the engine as the executable sets it up, its saved files in `dir`, the
// desktop's network, the board at `origin`.
struct OnlineGame {
  Engine engine;
  WorldBoard* world = nullptr;

  OnlineGame(const std::filesystem::path& dir, const std::string& origin,
             std::unique_ptr<HttpService> network = std::make_unique<HttpCurl>()) {
    app::Options options;
    options.prefs = (dir / "prefs.txt").string();
    options.board = origin;
    app::Platform platform;
    platform.network = std::move(network);
    std::string why;
    if (!app::setUpEngine(engine, options, why, std::move(platform)))
      ADD_FAILURE() << "the game could not be set up: " << why;
    world = engine.subsystem<WorldBoard>();
  }

  // Frames of `dt` until `done`, for at most `seconds` of wall time; true when it came.
  bool until(const std::function<bool()>& done, double seconds = 60, float dt = 1.f / 60.f) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.runFrames(1, dt);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  bool join(const std::string& name) {
    world->join(name);
    return until([&] { return world->joined() && !world->joining(); }, 20);
  }

  // The race of `level` loaded as the level selection loads it.
  JetSkiControls* loadRace(int level) {
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    if (!engine.loadSceneNow(std::to_string(scenes::Race))) return nullptr;
    engine.runFrames(2, 1.f / 60.f);
    return engine.findComponent<JetSkiControls>();
  }

  // Drives the race under way with the demo driver from the release to the gate;
  // `midRace` runs once, two seconds after the release. True once the course is complete.
  bool driveToTheGate(const std::function<void()>& midRace = {}) {
    auto* craft = engine.findComponent<JetSkiControls>();
    if (!craft || !until([&] { return craft->raceStart().released(); }, 30)) return false;
    engine.findComponent<RaceBot>()->setEnabled(true);
    if (midRace) {
      engine.runFrames(120, 1.f / 60.f);
      midRace();
    }
    return until([&] { return craft->MissionAccomplished; }, 120);
  }

  TimeTrial* trial() { return engine.findComponent<TimeTrial>(); }

  // The level-complete panel's world line, its two lines as one.
  std::string worldLine() {
    SceneObject* panel = engine.findObject("CompletePanel");
    Transform* line = panel ? panel->transform().find("World") : nullptr;
    if (!line || !line->object().activeInHierarchy()) return {};
    std::string t = line->object().getComponent<UiText>()->text;
    for (char& c : t)
      if (c == '\n') c = ' ';
    return t;
  }
};

// A second player, "Author", with the course's author run on the board, replayed and valid:
// the world record. False (with the reason reported) when it did not get there.
inline bool authorOnTheBoard(const std::filesystem::path& dir, const std::string& origin,
                             int level) {
  OnlineGame author(dir, origin);
  if (!author.join("Author")) {
    ADD_FAILURE() << "the author could not join: " << author.world->status();
    return false;
  }
  author.world->submitBest(level, 0, authorRun(level));
  if (!author.until([&] { return author.world->verdict(level).state == RunOutcome::State::Valid; },
                    60)) {
    ADD_FAILURE() << "the author's run did not count: " << author.world->status();
    return false;
  }
  return true;
}

}  // namespace rw::test
