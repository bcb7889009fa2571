// The scripted-run runner on a small scene made in code: exit statuses, error lines with
// their line numbers, the path forms, frame counts, and that a bad set changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/EngineSetup.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "tests/scene/testkit/GuiProbe.h"
#include "tests/scene/testkit/ScenarioProbe.h"

namespace rw::app {
namespace {

using test::ScenarioProbe;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerGameTypes();
    test::registerScenarioProbe();
    test::registerGuiProbe();
  }
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    SceneObject* dock = engine.createObject("Dock");
    dock->setTag("Harbour");
    SceneObject* boat = engine.createObject("Boat", dock);
    probe = boat->addComponent<ScenarioProbe>();
    probe->speed = 3;
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  int run(const std::string& script) {
    out.str("");
    ScriptRunner runner(engine, 1.f / 60, out);
    std::istringstream in(script);
    return runner.run(in);
  }

  Engine engine;
  ScenarioProbe* probe = nullptr;
  std::ostringstream out;
};

struct RunCase {
  const char* name;
  std::string script;
  int status;
  std::string output;  // a piece of standard output; empty: nothing is printed
};

class ScriptRunnerCases : public ScriptRunnerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ScriptRunnerCases, StatusAndOutput) {
  const RunCase& c = GetParam();
  EXPECT_EQ(run(c.script), c.status) << out.str();
  if (c.output.empty())
    EXPECT_EQ(out.str(), "");
  else
    EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptRunnerCases,
    ::testing::Values(
        RunCase{"comments_and_blank_lines", "// note\n\n   \n{\"frames\": 1}\n", 0, ""},
        RunCase{"malformed_line", "{\"frames\": 1}\n{\"frames\": \n", 2, "\"line\":2"},
        RunCase{"unknown_command", "{\"jump\": 1}\n", 2, "not a command"},
        RunCase{"two_commands_on_a_line", "{\"frames\": 1, \"tap\": \"W\"}\n", 2, "one command"},
        RunCase{"unknown_key", "{\"tap\": \"Hyperspace\"}\n", 2, "unknown key \\\"Hyperspace\\\""},
        RunCase{"error_stops_the_run",
                "{\"call\": \"Boat:ScenarioProbe.Nope\"}\n{\"get\": \"engine\"}\n", 2,
                "{\"error\":\"no operation ScenarioProbe.Nope taking none\",\"line\":1}"},
        RunCase{"unknown_type_in_a_path", "{\"get\": \"@Nothing\"}\n", 2, "no component type"},
        RunCase{"failed_expect_goes_on",
                "{\"expect\": \"Boat:ScenarioProbe\", \"equals\": {\"speed\": 4}}\n{\"get\": "
                "\"tag:Harbour\"}\n",
                1, "\"values\":{\"tag:Harbour\":[\"/Dock\"]}"},
        RunCase{"within_tolerance",
                "{\"expect\": \"@ScenarioProbe:ScenarioProbe\", \"equals\": {\"speed\": 3.05}, "
                "\"tolerance\": 0.1}\n",
                0, ""},
        RunCase{"outside_tolerance",
                "{\"expect\": \"/Dock/Boat:ScenarioProbe\", \"equals\": {\"speed\": 3.05}}\n", 1,
                "\"expect_failed\":\"/Dock/Boat:ScenarioProbe\""},
        RunCase{"arrays_compare_element_wise",
                "{\"expect\": \"Dock\", \"equals\": {\"children\": [\"Boat\", \"Mast\"]}}\n", 1,
                "\"want\":{\"children\":[\"Boat\",\"Mast\"]}"},
        RunCase{"missing_object_reads_null", "{\"expect\": \"/Dock/Sail\", \"equals\": null}\n", 0,
                ""},
        RunCase{"seconds_is_whole_frames",
                "{\"seconds\": 1}\n{\"expect\": \"engine\", \"equals\": {\"frame\": 60}}\n"
                "{\"seconds\": 0.01}\n{\"expect\": \"engine\", \"equals\": {\"frame\": 61}}\n",
                0, ""},
        RunCase{"missing_gui_button", "{\"gui_click\": \"Resume\"}\n", 2, "no GUI button"},
        // Read as text, the NUL would end the line and the rest would go unread.
        RunCase{"nul_byte_in_a_line",
                "{\"frames\": 1}\n" + std::string("{\"frames\": 1}\0{\"frames\": 9}\n", 28) +
                    "{\"get\": \"engine\"}\n",
                2,
                "{\"error\":\"the line holds a NUL byte (byte 14); a script is text\",\"line\":2}"},
        // Lines are held to the scene files' limits.
        RunCase{"expect_nested_too_deep",
                "{\"expect\": \"engine\", \"equals\": " + std::string(100000, '[') +
                    std::string(100000, ']') + "}\n",
                2, "{\"error\":\"nesting deeper than 96 levels\",\"line\":1}"},
        RunCase{"set_nested_too_deep",
                "{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"steps\": " +
                    std::string(100000, '[') + std::string(100000, ']') + "}}\n",
                2, "nesting deeper than 96 levels"},
        RunCase{"key_given_twice", "{\"frames\": 1, \"frames\": 100000000}\n", 2,
                "duplicate key \\\"frames\\\""},
        // Numbers the engine would keep as something else: a wrapped integer, an infinity.
        RunCase{"mouse_button_past_32_bits", "{\"mouse_button\": 4294967296, \"down\": true}\n", 2,
                "mouse_button takes 0"},
        RunCase{"touch_id_past_32_bits",
                "{\"touches\": [{\"id\": 4294967296, \"x\": 1, \"y\": 1, \"phase\": "
                "\"began\"}]}\n",
                2, "a touch is"},
        RunCase{"set_vector_beyond_the_float_range",
                "{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"offset\": [0, 0, 1e39]}}\n", 2,
                "ScenarioProbe.offset: element 2: number out of the float range"},
        RunCase{"set_rotation_beyond_the_float_range",
                "{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"turn\": [1e300, 0, 0]}}\n", 2,
                "ScenarioProbe.turn: element 0: number out of the float range"},
        RunCase{"set_position_beyond_the_float_range",
                "{\"set\": \"/Dock/Boat\", \"position\": [1e39, 0, 0]}\n", 2,
                "position takes [x, y, z]"},
        RunCase{"call_argument_beyond_the_float_range",
                "{\"call\": \"Boat:ScenarioProbe.Bump\", \"args\": [-1e39]}\n", 2,
                "number out of the float range"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// `seconds` runs ceil(S / dt) frames, as many as one `frames` line may and no more.
TEST_F(ScriptRunnerTest, SecondsStayWithinTheFrameCap) {
  ScriptRunner runner(engine, 1e-4f, out);
  EXPECT_FALSE(runner.runLine("{\"seconds\": 100000}", 1));
  EXPECT_NE(out.str().find("would run more than the 100000000 frames one line may run"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(engine.time().frameCount, 0u);
}

TEST_F(ScriptRunnerTest, TapIsOnePressAcrossTwoFrames) {
  EXPECT_EQ(run("{\"tap\": \"Space\"}\n{\"frames\": 1}\n"), 0);
  EXPECT_TRUE(engine.input().getKey(Key::Space));
  EXPECT_EQ(probe->spaceDowns, 1);
  EXPECT_EQ(run("{\"frames\": 2}\n"), 0);
  EXPECT_FALSE(engine.input().getKey(Key::Space));
  EXPECT_EQ(probe->spaceDowns, 1);
}

TEST_F(ScriptRunnerTest, BadSetChangesNoField) {
  EXPECT_EQ(
      run("{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"count\": 5, \"speed\": \"x\"}}\n"), 2);
  EXPECT_EQ(probe->count, 0);
  EXPECT_FLOAT_EQ(probe->speed, 3);
  EXPECT_EQ(
      run("{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"count\": 5, \"target\": \"Dock\"}}\n"),
      0);
  EXPECT_EQ(probe->count, 5);
  EXPECT_EQ(probe->target.get(), engine.findObject("Dock"));
}

TEST_F(ScriptRunnerTest, SetsWorldPoseOfAChild) {
  engine.findObject("Dock")->transform().setPosition({10, 0, 0});
  EXPECT_EQ(run("{\"set\": \"/Dock/Boat\", \"position\": [1, 2, 3], \"rotation\": [0, 270, 0]}\n"
                "{\"expect\": \"Boat\", \"equals\": {\"position\": [1, 2, 3], \"localPosition\": "
                "[-9, 2, 3], \"rotation\": [0, 270, 0]}, \"tolerance\": 0.001}\n"),
            0)
      << out.str();
}

}  // namespace
}  // namespace rw::app

namespace rw::app {
namespace {

// The numbers the game added to its components have ranges, checked where every value comes
// in (scene files and scripted `set` alike, through the registry): one outside is refused
// with the range in the error, as older fields' are.
TEST(FieldRanges, ValuesOutsideTheirRangeAreRefusedWithTheRange) {
  registerGameTypes();
  struct Case {
    const char* type;
    const char* field;
    double outside;
    double inside;
  };
  const Case cases[] = {
      {"HeliController", "MaxClimbRate", 3e38, 6},
      {"HeliController", "HoldStiffness", -1, 1.5},
      {"HeliController", "MaxTilt", 90, 20},
      {"HeliController", "SpoolRate", 1e30, 0.25},
      {"HeliController", "SpoolDownRate", -0.5, 0},
      {"HeliController", "ClimbResponse", 1e9, 6},
      {"HeliController", "TiltStiffness", -8, 8},
      {"HeliController", "TiltDamping", 1e20, 4},
      {"HeliController", "MaxYawRate", 1e3, 1.5},
      {"HeliController", "YawResponse", -3, 3},
      {"FlightBot", "FireCone", 181, 4},
      {"FlightBot", "FireRange", -1, 900},
      {"FlightBot", "ShotSpeed", 1e12, 400},
      {"FlightBot", "FloorHeight", -1e9, 20},
      {"TimeTrial", "splitSeconds", 3e38, 1.5},
  };
  struct NoReferences : RefResolver {
    std::string checkObject(const std::string&) override { return "none"; }
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
    std::string checkComponent(const std::string&, std::type_index) override { return "none"; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&) override {
      return nullptr;
    }
    std::shared_ptr<Template> resolveTemplate(const std::string&) override { return nullptr; }
  } resolver;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const TypeInfo* type = TypeRegistry::global().find(c.type);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field(c.field);
    ASSERT_NE(field, nullptr);
    const std::string refused = field->set(nullptr, Json(c.outside), resolver);
    EXPECT_NE(refused.find("expected a number from"), std::string::npos) << refused;
    EXPECT_EQ(field->set(nullptr, Json(c.inside), resolver), "");
  }
}

}  // namespace
}  // namespace rw::app
