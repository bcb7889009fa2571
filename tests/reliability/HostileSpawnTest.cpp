// A scene of two thousand spawners, each allowed a huge number of copies with no wait
// between them: the live objects stop at the engine's budget, one warning says so, and the
// game plays on. Run in-process, as main() sets the game up, so the objects can be counted
// and the copies come from a template folder of the test's own. Each spawner tags its
// copies with a tag of its own, so counting them costs the test little.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/EngineSetup.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneFiles.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kSpawners = 2000;

json runawaySpawners() {
  json objects = json::array();
  for (int i = 0; i < kSpawners; ++i)
    objects.push_back({{"name", "Spawner " + std::to_string(i)},
                       {"components",
                        {{{"type", "EnemySpawner"},
                          {"fields",
                           {{"Objectman", {"Dot"}},
                            {"enemyCount", INT32_MAX},
                            {"Tag", "Copy " + std::to_string(i)},
                            {"timeSpawn", 0},
                            {"radius", 100}}}}}}});
  return {{"objects", objects}};
}

TEST(HostileSpawnTest, RunawaySpawnersStopAtTheLiveObjectBudgetAndTheGamePlaysOn) {
  ScratchDir dir;
  const fs::path templates = dir / "templates";
  fs::create_directory(templates);
  std::ofstream(templates / "Dot.json") << R"({"name": "Dot"})";
  const fs::path scene = dir / "runaway.json";
  std::ofstream(scene) << runawaySpawners().dump();

  Engine engine;
  app::Options options;
  std::string error;
  ASSERT_TRUE(app::setUpEngine(engine, options, error)) << error;
  scene::setDefaultTemplateDir(templates);
  LogRecord::instance().setEcho(false);
  ASSERT_TRUE(engine.loadSceneNow(scene.string()));
  LogRecord::instance().takeNew();

  // One copy per spawner a frame: the budget is reached within this many frames.
  const int frames = static_cast<int>(Engine::kMaxLiveObjects / kSpawners) + 10;
  std::ostringstream out;
  app::ScriptRunner runner(engine, options.dt, out);
  std::istringstream script(json{{"frames", frames}}.dump() + "\n" +
                            R"({"get": ["engine", "tag:Copy 0"]})"
                            "\n");
  EXPECT_EQ(runner.run(script), app::ScriptRunner::kOk) << out.str();
  LogRecord::instance().setEcho(true);

  EXPECT_EQ(engine.objectCount(), Engine::kMaxLiveObjects);
  const json got = json::parse(out.str())["values"];
  EXPECT_EQ(got["engine"]["frame"], frames);
  EXPECT_GE(got["tag:Copy 0"].size(), 20u) << "the first spawner made a copy every frame";
  int warnings = 0;
  for (const LogEntry& e : LogRecord::instance().takeNew()) {
    EXPECT_NE(e.level, LogLevel::Error) << e.text;
    if (e.level == LogLevel::Warning && e.text.find("No copy of template \"Dot\"") == 0) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace rw::reliability
