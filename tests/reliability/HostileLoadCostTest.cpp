// Scene files built so that their load time would grow faster than the file: many
// overrides of one template copy, many references to the last of many siblings, many
// references to an object of many components. Four times the keys may cost about four
// times the time, never the sixteen times a cost of keys times keys would take. The
// figure is a ratio of two loads on the same machine, so a slow machine does not fail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/EngineSetup.h"
#include "platform/scene/SceneLoader.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;

// A template whose root has one audio source, for copies to override.
constexpr const char* kSpeakerTemplate =
    R"({"name": "Speaker", "components": [{"type": "AudioSource"}]})";

std::string manyOverrides(int keys) {
  std::string fields;
  for (int i = 0; i < keys; ++i) fields += (i ? ",\"f" : "\"f") + std::to_string(i) + "\": 1";
  return R"({"objects": [{"template": "Speaker", "overrides": {"AudioSource": {)" + fields +
         "}}}]}";
}

std::string manySiblingsReferringToTheLast(int siblings) {
  const std::string last = "c" + std::to_string(siblings - 1);
  std::string children;
  for (int i = 0; i < siblings; ++i)
    children += (i ? "," : "") + std::string(R"({"name": "c)") + std::to_string(i) +
                R"(", "components": [{"type": "SmoothFollow", "fields": {"target": "../)" + last +
                "\"}}]}";
  return R"({"objects": [{"name": "Row", "children": [)" + children + "]}]}";
}

std::string manyReferencesToAnObjectOfManyComponents(int count) {
  std::string components, refs;
  for (int i = 0; i < count; ++i)
    components += i ? R"(,{"type": "AudioSource"})" : R"({"type": "AudioSource"})";
  for (int i = 0; i < count; ++i) refs += i ? R"(,"/Hub")" : R"("/Hub")";
  return R"({"objects": [{"name": "Hub", "components": [)" + components +
         R"(, {"type": "Camera"}]},)"
         R"({"name": "Pointer", "components": [{"type": "Indicator", "fields": {"CockpitCamera": [)" +
         refs + "]}}]}]}";
}

struct CostCase {
  const char* name;
  std::function<std::string(int)> text;
  int keys;  // the smaller load; the larger has four times as many
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class HostileLoadCostTest : public ::testing::TestWithParam<CostCase> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(app::setUpEngine(engine_, app::Options{}, error)) << error;
    std::ofstream(templates_ / "Speaker.json") << kSpeakerTemplate;
  }

  // The quickest of three loads, in seconds: the others may have shared the machine.
  double loadSeconds(const std::string& text) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      scene::LoadErrors errors;
      scene::SceneLoader loader(engine_, templates_.path());
      const auto start = std::chrono::steady_clock::now();
      loader.loadSceneText(text, "cost.json", errors);
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }

  Engine engine_;
  ScratchDir templates_;
};

TEST_P(HostileLoadCostTest, FourTimesTheKeysCostAboutFourTimesTheTime) {
  const CostCase& c = GetParam();
  const double small = loadSeconds(c.text(c.keys));
  const double large = loadSeconds(c.text(4 * c.keys));
  RecordProperty("seconds", std::to_string(small) + " / " + std::to_string(large));
  EXPECT_LT(large / small, 6.0) << c.keys << " keys: " << small << " s; " << 4 * c.keys
                                << " keys: " << large << " s";
}

const CostCase kCases[] = {
    {"overrides_of_one_copy", manyOverrides, 20000},
    {"references_to_the_last_sibling", manySiblingsReferringToTheLast, 10000},
    {"references_to_an_object_of_many_components", manyReferencesToAnObjectOfManyComponents, 20000},
};

INSTANTIATE_TEST_SUITE_P(Files, HostileLoadCostTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::reliability
