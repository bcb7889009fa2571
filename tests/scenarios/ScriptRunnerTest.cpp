// The scripted-run runner on a small scene made in code: exit statuses, error lines with
// their line numbers, the path forms, frame counts, and that a bad set changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/EngineSetup.h"
#include "app/ScriptRunner.h"
#include "platform/ads/OfflineAds.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/scene/testkit/GuiProbe.h"
#include "tests/scene/testkit/ScenarioProbe.h"

namespace rw::app {
namespace {

using test::ScenarioProbe;

// The cases rely on this small scene: a root "Dock" tagged "Harbour" with one child "Boat", whose
// ScenarioProbe has speed 3. Paths such as "/Dock/Boat", "tag:Harbour" and "@ScenarioProbe" in the
// scripts all resolve against it, so renaming an object or changing the speed here alters the
// expected statuses and output.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerGameTypes();
    test::registerScenarioProbe();
    test::registerGuiProbe();
  }
  void SetUp() override {
    // The log record is a single instance shared by the tests of the process, so TearDown() has to
    // switch the echo on again for whatever runs next.
    LogRecord::instance().setEcho(false);
    SceneObject* dock = engine.createObject("Dock");
    dock->setTag("Harbour");
    SceneObject* boat = engine.createObject("Boat", dock);
    probe = boat->addComponent<ScenarioProbe>();
    probe->speed = 3;
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  // Runs a whole script and returns its exit status. Only the captured output is cleared: the
  // runner is new for each call, while the engine stays, so a second call in the same test goes on
  // from the scene, input state and frame count that the first one left. One frame is 1/60 s.
  int run(const std::string& script) {
    out.str("");
    ScriptRunner runner(engine, 1.f / 60, out);
    std::istringstream in(script);
    return runner.run(in);
  }

  Engine engine;
  // Points at the component owned by Boat in the engine above, so it is valid only while that
  // object lives.
  ScenarioProbe* probe = nullptr;
  std::ostringstream out;
};

// One script and what it must give. The table shows three statuses: 0 when the run succeeds, 1
// when an `expect` did not hold but the run went on, and 2 when a line was refused.
struct RunCase {
  const char* name;
  // Held as std::string and not as a plain pointer, because one case carries a NUL byte and others
  // are built by joining long runs of brackets.
  std::string script;
  int status;
  std::string output;  // a piece of standard output; empty: nothing is printed
};

class ScriptRunnerCases : public ScriptRunnerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ScriptRunnerCases, StatusAndOutput) {
  const RunCase& c = GetParam();
  EXPECT_EQ(run(c.script), c.status) << out.str();
  // An empty `output` is a stricter check than a piece of text: the run must print nothing at all,
  // whereas a piece may stand anywhere in what was printed.
  if (c.output.empty())
    EXPECT_EQ(out.str(), "");
  else
    EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
}

// Some numbers behind the cases: at 1/60 s a frame, 1 s is 60 frames and 0.01 s is 0.6 of a frame,
// rounded up to one, so the count reads 61. Speed 3 against 3.05 differs by 0.05, which passes
// with tolerance 0.1 and fails without one. 4294967296 is 2^32 and would wrap to 0, a valid
// button. The NUL case passes its length, 28, because a string built from a bare literal would
// stop at the NUL; 13 characters come before it, hence byte 14. Case names become test names, so
// they hold only letters, digits and underscores.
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
  // At 0.0001 s a frame, 100000 s asks for about 1,000,000,000 frames, ten times the cap.
  ScriptRunner runner(engine, 1e-4f, out);
  EXPECT_FALSE(runner.runLine("{\"seconds\": 100000}", 1));
  EXPECT_NE(out.str().find("would run more than the 100000000 frames one line may run"),
            std::string::npos)
      << out.str();
  // Still zero, so the line is refused as a whole before its first frame and not cut short once
  // the cap is reached.
  EXPECT_EQ(engine.time().frameCount, 0u);
}

// Checks both ends of the press: after the first script the key is held and one press was counted,
// and two frames later it is up with the count unchanged. A tap that repeated its press on the
// second frame would show as spaceDowns 2.
TEST_F(ScriptRunnerTest, TapIsOnePressAcrossTwoFrames) {
  EXPECT_EQ(run("{\"tap\": \"Space\"}\n{\"frames\": 1}\n"), 0);
  EXPECT_TRUE(engine.input().getKey(Key::Space));
  EXPECT_EQ(probe->spaceDowns, 1);
  // This script goes to a new ScriptRunner, so the release has to come about without the runner
  // that read the tap.
  EXPECT_EQ(run("{\"frames\": 2}\n"), 0);
  EXPECT_FALSE(engine.input().getKey(Key::Space));
  EXPECT_EQ(probe->spaceDowns, 1);
}

// The first set mixes a good value, count 5, with a bad one, speed "x". If fields were written as
// they were read, count would already be 5 when speed failed; finding it still 0 shows that the
// values are checked before any is stored.
TEST_F(ScriptRunnerTest, BadSetChangesNoField) {
  EXPECT_EQ(
      run("{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"count\": 5, \"speed\": \"x\"}}\n"), 2);
  EXPECT_EQ(probe->count, 0);
  EXPECT_FLOAT_EQ(probe->speed, 3);
  EXPECT_EQ(
      run("{\"set\": \"Boat:ScenarioProbe\", \"fields\": {\"count\": 5, \"target\": \"Dock\"}}\n"),
      0);
  // The same count is taken once its neighbour is valid, so the 0 seen earlier came from the bad
  // speed and not from count itself being refused.
  EXPECT_EQ(probe->count, 5);
  EXPECT_EQ(probe->target.get(), engine.findObject("Dock"));
}

// A scripted `position` and `rotation` are in world space. With Dock moved to x = 10 and left
// unrotated and unscaled, placing Boat at world x = 1 must give it local x = 1 - 10 = -9, while y
// and z stay the same. The tolerance leaves room for the angles' passage through float
// conversions.
TEST_F(ScriptRunnerTest, SetsWorldPoseOfAChild) {
  engine.findObject("Dock")->transform().setPosition({10, 0, 0});
  EXPECT_EQ(run("{\"set\": \"/Dock/Boat\", \"position\": [1, 2, 3], \"rotation\": [0, 270, 0]}\n"
                "{\"expect\": \"Boat\", \"equals\": {\"position\": [1, 2, 3], \"localPosition\": "
                "[-9, 2, 3], \"rotation\": [0, 270, 0]}, \"tolerance\": 0.001}\n"),
            0)
      << out.str();
}

// `get ui`: what the last frame drew, the interface first (pixels, y down) and the ads on
// screen after it; a run lists the drawing from its first frame.
TEST_F(ScriptRunnerTest, GetUiListsTheInterfaceDrawnThenTheAds) {
  installUi(engine);
  OfflineAds& ads = installOfflineAds(engine);
  // The expected pixels follow from this size. The 200 by 80 button sits in the middle, at (1280 -
  // 200) / 2 = 540 and (720 - 80) / 2 = 320; the 320 by 50 banner is centred along the top edge,
  // at (1280 - 320) / 2 = 480 and y = 0.
  engine.app().setScreenSize({1280, 720});
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* play = engine.createObject("Play", canvas);
  auto* rect = play->addComponent<UiRect>();
  rect->size = {200, 80};
  play->addComponent<UiImage>();
  play->addComponent<UiButton>();
  auto banner =
      ads.admob().createBannerView("unit", admob::AdSize::Standard, admob::AdPosition::Top);
  banner->loadAd({});
  ASSERT_EQ(run("{\"frames\": 2}\n{\"get\": \"ui\"}\n"), 0) << out.str();
  // The whole output is parsed as one JSON document, so this also fails if the run prints anything
  // besides the line for `get`. The comparison covers the order of the entries, and the canvas,
  // which has no image of its own, must not be listed.
  const Json got = Json::parse(out.str())["values"]["ui"];
  EXPECT_EQ(got, Json::parse(R"([
      {"path": "/Canvas/Play", "rect": [540, 320, 200, 80], "button": true, "textHeight": null},
      {"path": "ad:banner", "rect": [480, 0, 320, 50], "button": true, "textHeight": null}])"))
      << got.dump();
}

}  // namespace
}  // namespace rw::app

namespace rw::app {
namespace {

// The numbers the game added to its components have ranges, checked where every value comes
// in (scene files and scripted `set` alike, through the registry): one outside is refused
// with the range in the error, as older fields' are.
TEST(FieldRanges, ValuesOutsideTheirRangeAreRefusedWithTheRange) {
  // A plain TEST has no fixture to register the types for it, and the lookups below go through the
  // global registry.
  registerGameTypes();
  // One field with a value its range must refuse and one it must take. For a vector or a colour
  // only one part of `outside` is wrong, so a check that looked at just the first part would be
  // caught.
  struct Case {
    const char* type;
    const char* field;
    Json outside;  // a number, or a vector or colour with one part outside
    Json inside;
  };
  const auto rgba = [](double r, double g, double b, double a) {
    return Json::array({r, g, b, a});
  };
  // Large values such as 3e38 and 1e30 still fit a float, whose largest value is about 3.4e38, so
  // it is the field's own range that must refuse them and not the float conversion. Zero is used
  // on both sides: a topSpeed or spacing of 0 is refused, while a duration or SpoolDownRate of 0
  // is taken. A new row needs the registered type and field names exactly as spelled in the
  // registry.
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
      {"TimeTrial", "aheadColor", rgba(0.3, 1, 1e30, 1), rgba(0.35, 1, 0.45, 1)},
      {"TimeTrial", "behindColor", rgba(-1, 0.3, 0.3, 1), rgba(1, 0.35, 0.3, 1)},
      {"BuoySplash", "knock", 1e30, 28},
      {"BuoySplash", "settle", -1, 2.5},
      {"CameraShake", "amplitude", 3e38, 0.3},
      {"CameraShake", "duration", -0.4, 0},
      {"CameraShake", "frequency", 1e6, 22},
      {"CraftImpact", "softSpeed", -4, 4},
      {"CraftImpact", "hardSpeed", 1e20, 22},
      {"CraftRide", "noseLift", 3e38, 7},
      {"CraftRide", "planeLift", -0.12, 0.12},
      {"CraftRide", "topSpeed", 0, 25},
      {"CraftRide", "hullLength", 1e9, 2.6},
      {"CraftRide", "hullWidth", -1.1, 1.1},
      {"CraftRide", "leanGain", 45, 0.45},
      {"CraftRide", "maxLean", 280, 28},
      {"CraftRide", "response", -8, 8},
      {"CraftSpray", "topSpeed", -25, 25},
      {"CraftSpray", "tailRate", 1e12, 120},
      {"CraftSpray", "bowRate", -70, 70},
      {"CraftSpray", "minSpeed", 3e38, 3},
      {"LevelSky", "background", rgba(0.55, 8, 0.95, 1), rgba(0.55, 0.8, 0.95, 1)},
      {"RaceBot", "aimTolerance", -1.5, 1.5},
      {"RaceBot", "cornerMargin", 1e30, 0.85},
      {"RaceHud", "goSeconds", 0, 1.2},
      {"RaceHud", "warnSeconds", -5, 5},
      {"RaceHud", "warnColor", rgba(1, 0.25, 0.2, 1e9), rgba(1, 0.25, 0.2, 1)},
      {"RaceHud", "beat", 1e10, 0.22},
      {"RaceSounds", "idlePitch", 0, 0.7},
      {"RaceSounds", "pitchPerSpeed", 3e38, 0.04},
      {"RaceSounds", "tickBelow", -5, 5},
      {"RingGlow", "pulseRate", 1e30, 1.6},
      {"RingGlow", "pulseGrow", -0.18, 0.18},
      {"RingPointer", "insetLeft", -70, 70},
      {"RingPointer", "insetRight", 1e9, 70},
      {"RingPointer", "insetTop", -140, 140},
      {"RingPointer", "insetBottom", 3e38, 250},
      {"RingPointer", "screenMargin", -20, 20},
      {"RingPointer", "besideMark", 1e7, 95},
      {"WaterSpray", "capacity", 2000000000, 160},
      {"WaterSpray", "gravity", 3e38, 9.8},
      {"WaterSpray", "drag", -0.4, 0.4},
      {"WakeSource", "spacing", 0, 0.9},
      {"WakeSource", "lifetime", 1e30, 2.5},
      {"WakeSource", "maxPoints", 2000000000, 24},
      {"WakeSource", "startRadius", -0.8, 0.8},
      {"WakeSource", "spread", 1e20, 1.6},
      {"GameScreens", "Dim", rgba(0.02, 0.05, 0.1, 5), rgba(0.02, 0.05, 0.1, 0.5)},
      {"GameScreens", "CardSize", Json::array({460, -380}), Json::array({460, 380})},
      {"GameScreens", "TitleSize", 0, 44},
      {"GameScreens", "TallySize", 100000, 22},
      {"GameScreens", "MenuScene", -1, 0},
      {"UiTextEntry", "maxLength", -32, 32},
      {"UiTextEntry", "textColor", rgba(1, 1, 1e30, 1), rgba(1, 1, 1, 1)},
      {"UiTextEntry", "placeholderColor", rgba(1, 1, 1, -0.45), rgba(1, 1, 1, 0.45)},
      {"WorldSettings", "statusColumns", 2000000000, 48},
  };
  // Setting a field takes a resolver for references to objects, assets and templates. The fields
  // in the table hold numbers, vectors and colours, so these answers of "none" and null should
  // play no part in the results.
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
    // Names the row, for example "WakeSource.spacing", in the message of a failure inside the
    // loop. It matters most for the ASSERT lines, which end the whole test and leave the later
    // rows untried.
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const TypeInfo* type = TypeRegistry::global().find(c.type);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field(c.field);
    ASSERT_NE(field, nullptr);
    // With no component given, set() only checks the value: it returns the reason for a refusal,
    // or an empty string when the value would be accepted. A refusal for one part of an array
    // begins with "element " and that part's index, and a refusal for a single number must not.
    const std::string refused = field->set(nullptr, c.outside, resolver);
    EXPECT_NE(refused.find("expected a number from"), std::string::npos) << refused;
    // A vector's refusal says which part is out.
    EXPECT_EQ(refused.rfind("element ", 0) == 0, c.outside.is_array()) << refused;
    EXPECT_EQ(field->set(nullptr, c.inside, resolver), "");
    // On a live component the refused value changes nothing; one inside is taken.
    std::unique_ptr<Component> live = type->create();
    // Taken from a fresh component, so this is the field's default; comparing against it
    // afterwards shows that a refused value was not stored, not even clamped or in part.
    const Json before = field->get(*live);
    EXPECT_NE(field->set(live.get(), c.outside, resolver), "");
    EXPECT_EQ(field->get(*live), before);
    EXPECT_EQ(field->set(live.get(), c.inside, resolver), "");
  }
}

}  // namespace
}  // namespace rw::app
