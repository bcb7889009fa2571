// Every kind of fault a scene file can hold is reported before anything is built, and
// the message names the file, the object path and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/SceneFiles.h"
#include "tests/CaseName.h"
#include "tests/scene/SceneTestSupport.h"

namespace rw::test {

using namespace rw::scene;

namespace {

// One faulty scene and what its report must say. `kind` describes the fault and also supplies the
// test's name through caseName(), since a test name may not contain spaces.
struct ErrorCase {
  const char* kind;
  std::string text;
  std::vector<std::string> mentions;  // every one must appear in a single error line
};

// Wraps the given fields in a ScenarioProbe on the object /Boat/Seat, which is why the expected
// messages begin with that path. Having a parent lets the relative references be tried: "../Hull"
// looks for /Boat/Hull.
std::string probeScene(const std::string& fields, const std::string& extraObjects = "") {
  return R"({"objects": [{"name": "Boat", "children": [{"name": "Seat", "components": [)"
         R"({"type": "ScenarioProbe", "fields": )" +
         fields + "}]}]}" + extraObjects + "]}";
}

// Makes a chain of `levels` objects, L0 to L(levels - 1), each the only child of the one before.
// The first loop leaves every object open, the second closes all but L0, and the last line closes
// L0 and the file. For nested(2) that is L0 holding L1. With 40 levels the JSON itself is 3 + 39 *
// 2 = 81 deep, under the 96 levels allowed for JSON, so it is the limit of 32 on objects that is
// met.
std::string nested(int levels) {
  std::string s = R"({"name": "L0")";
  for (int i = 1; i < levels; ++i) s += R"(, "children": [{"name": "L)" + std::to_string(i) + "\"";
  for (int i = 1; i < levels; ++i) s += "}]";
  return R"({"objects": [)" + s + "}]}";
}

// Builds `steps` with n ones, so hugeArray(3) gives [1,1,1]. The elements are valid integers,
// which leaves the length as the only fault.
std::string hugeArray(size_t n) {
  std::string a = "[";
  for (size_t i = 0; i < n; ++i) a += i ? ",1" : "1";
  return probeScene(R"({"steps": )" + a + "]}");
}

class SceneLoadErrors : public SceneFileTest, public ::testing::WithParamInterface<ErrorCase> {};

// Loads the text and expects no scene, then looks for one error line that holds all the fragments
// of the case.
TEST_P(SceneLoadErrors, NamesFileObjectAndField) {
  const ErrorCase& c = GetParam();
  EXPECT_FALSE(load(c.text, "scenes/bad.json").has_value()) << c.kind;
  ASSERT_FALSE(errors.empty()) << c.kind;
  bool found = false;
  for (const std::string& line : errors.items()) {
    // Fragments spread over several error lines do not count. Otherwise a path from one error and
    // a reason from another could pass for the message that is wanted.
    bool all = true;
    for (const std::string& m : c.mentions) all = all && line.find(m) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << c.kind << ": got\n" << errors.text();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SceneLoadErrors,
    ::testing::Values(
        ErrorCase{"unknown component type",
                  R"({"objects": [{"name": "Boat", "components": [{"type": "Nope"}]}]})",
                  {"scenes/bad.json: /Boat: components[0]", "unknown component type \"Nope\""}},
        ErrorCase{"unknown field",
                  probeScene(R"({"sped": 1})"),
                  {"scenes/bad.json: /Boat/Seat: ScenarioProbe.sped", "unknown field"}},
        ErrorCase{"wrong value type",
                  probeScene(R"({"speed": "fast"})"),
                  {"scenes/bad.json: /Boat/Seat: ScenarioProbe.speed", "expected a number"}},
        ErrorCase{"wrong vector shape",
                  probeScene(R"({"offset": [1, 2]})"),
                  {"/Boat/Seat: ScenarioProbe.offset", "expected an array of 3 numbers"}},
        ErrorCase{"reference to nothing",
                  probeScene(R"({"target": {"path": "/Boat/Nobody"}})"),
                  {"/Boat/Seat: ScenarioProbe.target", "no object at path /Boat/Nobody"}},
        ErrorCase{"relative reference to nothing",
                  probeScene(R"({"target": "../Hull"})"),
                  {"/Boat/Seat: ScenarioProbe.target", "no object at path ../Hull"}},
        ErrorCase{"reference above the roots",
                  probeScene(R"({"target": "../../.."})"),
                  {"/Boat/Seat: ScenarioProbe.target", "goes above the scene's roots"}},
        ErrorCase{"component reference to an object without it",
                  probeScene(R"({"partner": {"path": "/Boat"}})"),
                  {"/Boat/Seat: ScenarioProbe.partner", "has no ScenarioProbe"}},
        ErrorCase{"dangling reference in an array",
                  probeScene(R"({"targets": [{"path": "/Boat"}, {"path": "/Gone"}]})"),
                  {"/Boat/Seat: ScenarioProbe.targets", "element 1", "/Gone"}},
        ErrorCase{"asset that does not exist",
                  probeScene(R"({"sound": "Splash"})"),
                  {"/Boat/Seat: ScenarioProbe.sound", "no probe sound named \"Splash\""}},
        ErrorCase{"template field naming no template",
                  probeScene(R"({"spawn": "Nothing"})"),
                  {"/Boat/Seat: ScenarioProbe.spawn", "no template named \"Nothing\""}},
        ErrorCase{"template copy of no template",
                  R"({"objects": [{"template": "Missing", "name": "Ring"}]})",
                  {"scenes/bad.json: /Ring: template", "no template named \"Missing\""}},
        ErrorCase{"template name leaving its folder",
                  R"({"objects": [{"template": "../probe", "name": "Ring"}]})",
                  {"scenes/bad.json", "template", "not a template name"}},
        ErrorCase{"fault inside a template",
                  R"({"objects": [{"template": "Broken"}]})",
                  {"Broken.json: /Broken: ScenarioProbe.speed", "expected a number"}},
        ErrorCase{"template cycle",
                  R"({"objects": [{"template": "CycleA"}]})",
                  {"template cycle: CycleA -> CycleB -> CycleA"}},
        ErrorCase{"override of a component the template lacks",
                  R"({"objects": [{"template": "Buoy", "overrides": {"UiButton": {}}}]})",
                  {"scenes/bad.json: /Buoy: overrides.UiButton", "has no component UiButton"}},
        ErrorCase{"malformed JSON",
                  "{\"objects\": [\n  {\"name\": \"Boat\",\n  }\n]}",
                  {"scenes/bad.json:3", "malformed JSON"}},
        ErrorCase{"unknown object key",
                  R"({"objects": [{"name": "Boat", "colour": [1, 0, 0]}]})",
                  {"scenes/bad.json: /Boat: colour", "unknown key"}},
        ErrorCase{"bad position",
                  R"({"objects": [{"name": "Boat", "position": "here"}]})",
                  {"scenes/bad.json: /Boat: position", "expected an array of 3 numbers"}},
        ErrorCase{"object without a name",
                  R"({"objects": [{"tag": "Player"}]})",
                  {"scenes/bad.json: /objects[0]: name", "needs a name"}},
        ErrorCase{"name with a slash",
                  R"({"objects": [{"name": "A/B"}]})",
                  {"scenes/bad.json: /A/B: name", "may not contain '/'"}},
        ErrorCase{"runtime field",
                  probeScene(R"({"clicks": 3})"),
                  {"/Boat/Seat: ScenarioProbe.clicks", "runtime field"}},
        ErrorCase{"abstract component type",
                  R"({"objects": [{"name": "Boat", "components": [{"type": "AbstractProbe"}]}]})",
                  {"/Boat: components[0]", "abstract"}},
        ErrorCase{"not a scene", R"([1, 2, 3])", {"scenes/bad.json: objects", "{\"objects\""}},
        ErrorCase{"JSON nested too deep",
                  std::string(200, '[') + std::string(200, ']'),
                  {"scenes/bad.json:1", "nesting deeper than"}},
        ErrorCase{"JSON nested too deep after a comment ended by a carriage return",
                  "{\"objects\": [// note\r" + std::string(200, '[') + std::string(200, ']') + "]}",
                  {"scenes/bad.json:1", "nesting deeper than"}},
        ErrorCase{"key given twice",
                  "{\"objects\": [{\"name\": \"Boat\",\n \"name\": \"Raft\"}]}",
                  {"scenes/bad.json:2", "duplicate key \"name\""}},
        ErrorCase{"vector beyond the float range",
                  probeScene(R"({"offset": [0, 3.5e38, 0]})"),
                  {"/Boat/Seat: ScenarioProbe.offset", "element 1: number out of the float range"}},
        ErrorCase{"Euler angles beyond the float range",
                  probeScene(R"({"turn": [1e300, 0, 0]})"),
                  {"/Boat/Seat: ScenarioProbe.turn", "element 0: number out of the float range"}},
        ErrorCase{"quaternion beyond the float range",
                  probeScene(R"({"turn": [0, 0, 0, -1e39]})"),
                  {"/Boat/Seat: ScenarioProbe.turn", "element 3: number out of the float range"}},
        ErrorCase{"colour beyond the float range",
                  probeScene(R"({"tint": [1, 1e39, 1]})"),
                  {"/Boat/Seat: ScenarioProbe.tint", "element 1: number out of the float range"}},
        ErrorCase{"objects nested too deep",
                  nested(40),
                  {"scenes/bad.json: /L0/L1/L2", "nested deeper than 32 levels"}},
        ErrorCase{"huge array",
                  hugeArray(100001),
                  {"/Boat/Seat: ScenarioProbe.steps", "100001 elements", "over the limit"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return caseName(info.param.kind); });

// One load must report all the faults and not stop at the first. The four are the unknown type on
// A, the boolean speed and the unknown field x on B, and the position with two numbers on C; B
// shows that checking goes on within a single component.
TEST_F(SceneFileTest, CollectsEveryErrorOfAFile) {
  const std::string text = R"({"objects": [
    {"name": "A", "components": [{"type": "Nope"}]},
    {"name": "B", "components": [{"type": "ScenarioProbe", "fields": {"speed": true, "x": 1}}]},
    {"name": "C", "position": [0, 0]}]})";
  EXPECT_FALSE(load(text).has_value());
  EXPECT_EQ(errors.count(), 4u) << errors.text();
}

// Goes through the engine's scene registration with real files, unlike the tests that load text.
// It loads a good scene and then a bad one, and expects the second to fail with the first still in
// place.
TEST_F(SceneFileTest, BadFileKeepsTheOldSceneAndLogsEveryError) {
  const auto dir = std::filesystem::temp_directory_path() / "ringwake-scene-test";
  std::filesystem::create_directories(dir);
  const auto good = dir / "good.json", bad = dir / "bad.json";
  // Each stream is a temporary that closes at the end of its statement, so the contents are on
  // disk before the engine opens the files.
  std::ofstream(good) << R"({"objects": [{"name": "Dock"}]})";
  std::ofstream(bad) << R"({"objects": [{"name": "Wreck", "components": [{"type": "Nope"}]}]})";
  // Scenes loaded through the engine are not handed a template folder as a SceneLoader is, so the
  // default is set before the first load.
  setDefaultTemplateDir(testTemplates());
  engine.registerScene(sceneFileEntry(0, "good", good));
  engine.registerScene(sceneFileEntry(1, "bad", bad));
  ASSERT_TRUE(engine.loadSceneNow("0"));
  // Empties the list of new log entries, so the loop further down sees only those made by loading
  // the bad scene.
  LogRecord::instance().takeNew();
  EXPECT_FALSE(engine.loadSceneNow("1"));
  // Three signs that the old scene was kept: its index is still the active one, its object is
  // still there, and nothing of the bad file was built.
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  EXPECT_NE(engine.findObject("Dock"), nullptr);
  EXPECT_EQ(engine.findObject("Wreck"), nullptr);
  // loadSceneNow() returns only success or failure, so the details have to be looked for in the
  // log, at error level and with the file, the object path and the component's index in one entry.
  bool logged = false;
  for (auto& e : LogRecord::instance().takeNew())
    logged = logged || (e.level == LogLevel::Error &&
                        e.text.find("bad.json: /Wreck: components[0]") != std::string::npos);
  EXPECT_TRUE(logged);
  std::filesystem::remove_all(dir);
}

// Uses a loader directly, because load() in the other tests takes the text of a scene and so
// cannot meet a missing file. The failure must go into the same error list as faults in the
// content, with the file's name.
TEST_F(SceneFileTest, MissingFileIsAnError) {
  SceneLoader loader(engine, testTemplates());
  EXPECT_FALSE(loader.loadScene(testScenes() / "no-such-scene.json", errors));
  EXPECT_NE(errors.text().find("no-such-scene.json: no such file"), std::string::npos);
}

}  // namespace
}  // namespace rw::test
