// Template cycles in a scene the player's game asks for. The executable reads templates
// only from the shipped folder, so this runs the game in-process exactly as main() sets it
// up, with a template folder that holds every shipped template plus the hostile ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EngineSetup.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneFiles.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each template is written as its name plus ".json", and other templates refer to it by that name
// without the extension.
struct TemplateCycle {
  const char* name;
  std::vector<std::pair<const char*, const char*>> templates;  // file name, text
  const char* root;                                            // the scene's template copy
  const char* reason;
};

// The expected reason spells out the chain from `root` to the first name that repeats. "self"
// closes at once through its own base; "pair" closes through children, Ping holding Pong and Pong
// holding Ping.
const TemplateCycle kCases[] = {
    {"self",
     {{"Loop", R"({"template": "Loop", "name": "Loop"})"}},
     "Loop",
     "template cycle: Loop -> Loop"},
    {"pair",
     {{"Ping", R"({"name": "Ping", "children": [{"template": "Pong"}]})"},
      {"Pong", R"({"name": "Pong", "children": [{"template": "Ping"}]})"}},
     "Ping",
     "template cycle: Ping -> Pong -> Ping"},
};

void PrintTo(const TemplateCycle& c, std::ostream* os) { *os << c.name; }

class HostileTemplateTest : public ::testing::TestWithParam<TemplateCycle> {};

TEST_P(HostileTemplateTest, CycleIsRefusedAndTheFrontEndPlaysOn) {
  const TemplateCycle& c = GetParam();
  ScratchDir dir;
  const fs::path templates = dir / "templates";
  fs::create_directory(templates);
  // The links keep the shipped templates available to the game's own scenes once the default
  // folder is switched.
  for (const auto& shipped : fs::directory_iterator(app::assetDir() / "templates"))
    fs::create_symlink(shipped.path(), templates / shipped.path().filename());
  // A case must not reuse a shipped template's name: the stream would follow the link and
  // overwrite the shipped file.
  for (const auto& [name, text] : c.templates)
    std::ofstream(templates / (std::string(name) + ".json")) << text;
  const fs::path scene = dir / "cycle.json";
  // The nested braces come out as an array of one object: {"objects": [{"template": "Loop"}]} for
  // the first case.
  std::ofstream(scene) << json{{"objects", {{{"template", c.root}}}}}.dump();

  Engine engine;
  app::Options options;
  std::string error;
  ASSERT_TRUE(app::setUpEngine(engine, options, error)) << error;
  // Set before the first load below, so that scene, the front end and the cycle scene all look in
  // this folder.
  scene::setDefaultTemplateDir(templates);
  // The script that follows expects a game that has already started, so the opening scene is
  // loaded by hand.
  ASSERT_TRUE(engine.loadSceneNow("0"));

  std::ostringstream out;
  app::ScriptRunner runner(engine, options.dt, out);
  std::istringstream script(readScript("to_front_end.jsonl") +
                            json{{"load", scene.string()}}.dump() +
                            "\n"
                            R"({"frames": 2})"
                            "\n"
                            R"({"get": ["engine", "log"]})"
                            "\n"
                            R"({"pointer": "/Canvas/MainPanel/Play", "event": "click"})"
                            "\n"
                            R"({"frames": 1})"
                            "\n"
                            R"({"get": "/Canvas/LevelSelectionPanel"})"
                            "\n");
  // A refused load is not a script failure: the run still ends with kOk, and the refusal is looked
  // for in the log.
  ASSERT_EQ(runner.run(script), app::ScriptRunner::kOk) << out.str();

  std::vector<json> gets;
  std::istringstream lines(out.str());
  // The runner writes one JSON object per line for each get, so the lines match the requests in
  // order: the opening script's, the one after the load, and the panel.
  for (std::string line; std::getline(lines, line);) gets.push_back(json::parse(line)["values"]);
  ASSERT_EQ(gets.size(), 3u) << out.str();
  EXPECT_EQ(gets[1]["engine"]["sceneName"], "frontend");
  std::string errors;
  for (const auto& l : gets[1]["log"])
    if (l["level"] == "error") errors += l["text"].get<std::string>();
  // The whole chain must appear, not just the word cycle.
  EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  EXPECT_EQ(gets[2]["/Canvas/LevelSelectionPanel"]["active"], true);
}

INSTANTIATE_TEST_SUITE_P(Templates, HostileTemplateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::reliability
