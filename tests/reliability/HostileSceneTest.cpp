// Hostile scene files requested from the front end of the real executable: each load is
// refused with an error that names the file and the fault, the front end stays loaded,
// and the game still answers the player's next click.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The text is a function rather than a string, so the multi-megabyte inputs are built only when
// their own case runs, not when the table is initialised.
struct HostileScene {
  const char* name;
  std::function<std::string()> text;
  const char* reason;  // part of the load error that says what is wrong
};

// Splices `rest` in raw after the name, so it must bring its own leading comma; nothing is
// escaped. object("Leaf") gives {"name": "Leaf"}.
std::string object(const std::string& name, const std::string& rest = "") {
  return "{\"name\": \"" + name + "\"" + rest + "}";
}

// Builds from the inside out, wrapping the text so far as the only child of the next object. The
// leaf comes on top of the count: 40 levels make 41 nested objects, with L39 outermost.
std::string deepChildren(int levels) {
  std::string text = object("Leaf");
  for (int i = 0; i < levels; ++i)
    text = "{\"name\": \"L" + std::to_string(i) + "\", \"children\": [" + text + "]}";
  return "{\"objects\": [" + text + "]}";
}

// Opening and closing brackets balance, so depth is the only thing wrong: 2 levels would give
// "position": [[]].
std::string deepBrackets(int levels) {
  return "{\"objects\": [" +
         object("Deep", ", \"position\": " + std::string(levels, '[') + std::string(levels, ']')) +
         "]}";
}

// `value` goes in as raw JSON, so a text value must carry its own quotes, as "\"loud\"" does
// below.
std::string componentField(const std::string& type, const std::string& field,
                           const std::string& value) {
  return "{\"objects\": [" +
         object("Speaker", ", \"components\": [{\"type\": \"" + type + "\", \"fields\": {\"" +
                               field + "\": " + value + "}}]") +
         "]}";
}

std::string audioField(const std::string& field, const std::string& value) {
  return componentField("AudioSource", field, value);
}

// A field value nested past the limit behind a `//` comment ended by a carriage return: the
// brackets after the comment count as much as any.
std::string bracketsAfterAComment(int levels) {
  // The text holds no line feed at all. A depth check that ended comments only at a line feed
  // would take everything after the slashes for comment and count none of these brackets.
  return "{\"objects\": [" +
         object("Speaker",
                ", \"components\": [{\"type\": \"AudioSource\", // a note\r"
                "\"fields\": {\"volume\": " +
                    std::string(levels, '[') + std::string(levels, ']') + "}}]") +
         "]}";
}

// The leading 0 plus 200000 appended ones make the 200001 elements that the expected message
// quotes.
std::string hugeArray() {
  std::string values = "[0";
  for (int i = 0; i < 200000; ++i) values += ",0";
  return audioField("volume", values + "]");
}

std::string manyObjects() {
  std::string text = "{\"objects\": [";
  // The inclusive bound makes o0 to o100000, which is 100001 objects: one more than the limit
  // named in the expected error.
  for (int i = 0; i <= 100000; ++i)
    text += (i ? ",{\"name\":\"o" : "{\"name\":\"o") + std::to_string(i) + "\"}";
  return text + "]}";
}

// The tag alone is 17 * 1048576 = 17825792 characters long.
std::string hugeFile() {
  // Valid JSON throughout; only its size is wrong.
  return "{\"objects\": [" + object("Big", ", \"tag\": \"" + std::string(17u << 20, 'x') + "\"") +
         "]}";
}

// Names end up in the test names, so they must be unique and hold only letters, digits and
// underscores. 3.5e38 lies just above the largest float, about 3.4e38, yet is an ordinary double.
// The truncated case stops after 30 characters, inside the "children" key of L2. The garbage case
// passes its length because it starts with a zero byte, which would otherwise end the string at
// once.
const HostileScene kCases[] = {
    {"objects_nested_too_deep", [] { return deepChildren(40); }, "objects nested deeper than"},
    {"brackets_nested_too_deep", [] { return deepBrackets(5000); }, "nesting deeper than"},
    {"brackets_nested_too_deep_after_a_comment", [] { return bracketsAfterAComment(100000); },
     "nesting deeper than"},
    {"key_given_twice",
     [] { return std::string(R"({"objects": [{"name": "Boat", "tag": "A", "name": "Raft"}]})"); },
     "duplicate key \"name\""},
    // Each kind of vector field, with one number past the float range (an infinity once read).
    {"vec2_beyond_the_float_range",
     [] { return componentField("UiRect", "anchorMin", "[3.5e38, 0]"); },
     "UiRect.anchorMin: element 0: number out of the float range"},
    {"vec3_beyond_the_float_range",
     [] { return componentField("BoxCollider", "center", "[0, 3.5e38, 0]"); },
     "BoxCollider.center: element 1: number out of the float range"},
    {"colour_beyond_the_float_range",
     [] { return componentField("Light", "color", "[1, 1, 1, -1e39]"); },
     "Light.color: element 3: number out of the float range"},
    {"rect_beyond_the_float_range",
     [] { return componentField("Camera", "viewport", "[0, 0, 1e300, 1]"); },
     "Camera.viewport: element 2: number out of the float range"},
    {"huge_array_in_a_field", hugeArray, "200001 elements is over the limit"},
    {"too_many_objects", manyObjects, "more than 100000 objects"},
    {"file_too_large", hugeFile, "the file is larger than"},
    {"truncated_json", [] { return deepChildren(3).substr(0, 30); }, "malformed JSON"},
    {"binary_garbage", [] { return std::string("\x00\xff\xfe{[\x01", 6) + "garbage"; }, ""},
    {"top_level_array", [] { return std::string("[1, 2, 3]"); }, ""},
    {"name_is_a_number", [] { return std::string("{\"objects\": [{\"name\": 7}]}"); }, "name"},
    {"position_is_text",
     [] { return "{\"objects\": [" + object("P", ", \"position\": \"up\"") + "]}"; }, "position"},
    {"components_not_a_list",
     [] { return "{\"objects\": [" + object("C", ", \"components\": 5") + "]}"; }, "components"},
    {"field_of_wrong_type", [] { return audioField("volume", "\"loud\""); }, "AudioSource.volume"},
    {"unknown_component",
     [] {
       return "{\"objects\": [" + object("U", ", \"components\": [{\"type\": \"NoSuchThing\"}]") +
              "]}";
     },
     "unknown component type"},
    {"dangling_reference",
     [] {
       // The component type is a real one and F is the only object, so the path in `target` is all
       // that can be refused.
       return "{\"objects\": [" +
              object("F",
                     ", \"components\": [{\"type\": \"SmoothFollow\", \"fields\": "
                     "{\"target\": \"/Nowhere\"}}]") +
              "]}";
     },
     "/Nowhere"},
    {"missing_template",
     [] { return std::string("{\"objects\": [{\"template\": \"NoSuchTemplate\"}]}"); },
     "NoSuchTemplate"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const HostileScene& c, std::ostream* os) { *os << c.name; }

// Launch to the front end, ask for `scene`, then use the menu.
std::string loadThenPlay(const fs::path& scene) {
  // The two get requests added below answer as gets[1] and gets[2]; the test expects three, so the
  // script read here has to supply gets[0].
  std::string s = readScript("to_front_end.jsonl");
  // Going through json escapes whatever the path contains.
  s += json{{"load", scene.string()}}.dump() + "\n";
  s += R"({"frames": 2})"
       "\n";
  s += R"({"get": ["engine", "log"]})"
       "\n";
  // Sent after the refused load, so it shows that the old menu still takes input; the frame that
  // follows gives the click time to act before the panel is read.
  s += R"({"pointer": "/Canvas/MainPanel/Play", "event": "click"})"
       "\n";
  s += R"({"frames": 1})"
       "\n";
  s += R"({"get": ["engine", "/Canvas/LevelSelectionPanel"]})"
       "\n";
  return s;
}

// Keeps only error entries, one per line, so a reason that turned up merely in a warning would not
// satisfy the test.
std::string errorText(const json& log) {
  std::string text;
  for (const auto& line : log)
    if (line["level"] == "error") text += line["text"].get<std::string>() + "\n";
  return text;
}

class HostileSceneTest : public ::testing::TestWithParam<HostileScene> {};

TEST_P(HostileSceneTest, RefusedWithAClearErrorAndTheFrontEndPlaysOn) {
  const HostileScene& c = GetParam();
  ScratchDir dir;
  const fs::path file = dir / "hostile.json";
  // Binary mode keeps the carriage return and the raw bytes as written. The temporary stream
  // closes at the end of the statement, so the file is complete before the game starts.
  std::ofstream(file, std::ios::binary) << c.text();

  const GameRun run = runGame({}, loadThenPlay(file));
  // The game is a separate process, so a crash while loading shows up here as a bad exit status
  // instead of ending the test program.
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  const auto gets = run.gets();
  // Must stop the test on a mismatch, since gets[1] and gets[2] are indexed below.
  ASSERT_EQ(gets.size(), 3u) << run.describe();

  const json& afterLoad = gets[1];
  // Index and name both still belong to the front end, so the failed load replaced nothing.
  EXPECT_EQ(afterLoad["engine"]["sceneIndex"], 1);
  EXPECT_EQ(afterLoad["engine"]["sceneName"], "frontend");
  const std::string errors = errorText(afterLoad["log"]);
  EXPECT_NE(errors.find("was not loaded"), std::string::npos) << errors;
  EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
  EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  // Catches a message that quotes its input, such as the 17 MB tag, or one error per bad element.
  EXPECT_LT(errors.size(), 20000u) << "a hostile file should not flood the log";

  EXPECT_EQ(gets[2]["engine"]["sceneIndex"], 1);
  EXPECT_EQ(gets[2]["/Canvas/LevelSelectionPanel"]["active"], true);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSceneTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

bool finite(const json& v) {
  if (v.is_number()) return std::isfinite(v.get<double>());
  if (v.is_array())
    for (const auto& e : v)
      if (!finite(e)) return false;
  return true;
}

// Two followers that chase each other are a legal scene: it loads, runs with finite
// transforms, and the game can go back to the front end from it.
TEST(HostileSceneCycleTest, FollowersChasingEachOtherLoadAndStayFinite) {
  ScratchDir dir;
  const fs::path file = dir / "chase.json";
  auto follower = [](const char* name, const char* target, const char* position) {
    return object(name, std::string(", \"position\": ") + position +
                            ", \"components\": [{\"type\": \"SmoothFollow\", \"fields\": "
                            "{\"target\": \"/" +
                            target + "\"}}]");
  };
  // Both start at the origin, so the offset between them is zero and has no direction to
  // normalise. A also names B before B appears in the file, so references must resolve whatever
  // the order.
  std::ofstream(file) << "{\"objects\": [" << follower("A", "B", "[0, 0, 0]") << ","
                      << follower("B", "A", "[0, 0, 0]") << "]}";
  std::string s = json{{"load", file.string()}}.dump() + "\n";
  s += R"({"frames": 120})"
       "\n";
  s += R"({"get": ["engine", "/A", "/B"]})"
       "\n";
  // Index 1 is the front end, as the last check confirms.
  s += R"({"load": 1})"
       "\n";
  s += R"({"frames": 2})"
       "\n";
  s += R"({"get": "engine"})"
       "\n";
  const GameRun run = runGame({}, s);
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  const auto gets = run.gets();
  ASSERT_EQ(gets.size(), 2u) << run.describe();
  // A scene loaded from a file reports its path as its name.
  EXPECT_EQ(gets[0]["engine"]["sceneName"], file.string());
  for (const char* path : {"/A", "/B"}) {
    EXPECT_TRUE(finite(gets[0][path]["position"])) << gets[0][path].dump();
    EXPECT_TRUE(finite(gets[0][path]["rotation"])) << gets[0][path].dump();
  }
  EXPECT_EQ(gets[1]["engine"]["sceneIndex"], 1);
}

}  // namespace
}  // namespace rw::reliability
