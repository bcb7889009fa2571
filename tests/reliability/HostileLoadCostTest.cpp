// Scene files built so that their load time would grow faster than the file: many
// overrides of one template copy, many references to the last of many siblings, many
// references to an object of many components. Four times the keys may cost about four
// times the time, never the sixteen times a cost of keys times keys would take. The
// figure is a ratio of two loads on the same machine, so a slow machine does not fail it.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/EngineSetup.h"
#include "platform/core/Engine.h"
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

  // Processor seconds this thread spent on one load: time spent waiting for the machine,
  // which other programs share, is not counted.
  double loadSeconds(const std::string& text) {
    scene::LoadErrors errors;
    scene::SceneLoader loader(engine_, templates_.path());
    const double start = threadSeconds();
    loader.loadSceneText(text, "cost.json", errors);
    return threadSeconds() - start;
  }

  static double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  Engine engine_;
  ScratchDir templates_;
};

TEST_P(HostileLoadCostTest, FourTimesTheKeysCostAboutFourTimesTheTime) {
  const CostCase& c = GetParam();
  const std::string smallText = c.text(c.keys), largeText = c.text(4 * c.keys);
  // The quickest of a few loads of each, taken in turns, so a busy moment of the machine
  // weighs on both alike.
  double small = 1e9, large = 1e9;
  for (int run = 0; run < 5; ++run) {
    small = std::min(small, loadSeconds(smallText));
    large = std::min(large, loadSeconds(largeText));
  }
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
