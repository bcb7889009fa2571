// Command-line options that would slip past their checks: each is refused with a message
// saying what is wrong, before the game starts or touches any file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reliability/GameProcess.h"

namespace rw::reliability {
namespace {

struct HostileOption {
  const char* name;
  std::vector<std::string> args;
  const char* reason;  // part of the message that says what is wrong
};

void PrintTo(const HostileOption& c, std::ostream* os) { *os << c.name; }

const HostileOption kCases[] = {
    // Positive, but 0 once the engine holds it as a float: time would never advance.
    {"frame_duration_below_the_float_range", {"--dt", "1e-50"}, "--dt of 1e-50 seconds"},
    {"physics_step_below_the_float_range", {"--physics-step", "1e-40"}, "--physics-step of 1e-40"},
    // 2^32 + 1 wraps round to 1 in an unsigned int.
    {"screen_width_past_32_bits", {"--screen", "4294967297x1"}, "--screen takes WIDTHxHEIGHT"},
    {"screen_height_past_32_bits", {"--screen", "640x4294967297"}, "--screen takes WIDTHxHEIGHT"},
    // An empty path would make the store's files "" and ".tmp..." in the working folder.
    {"empty_preference_path", {"--prefs", ""}, "--prefs takes the path of the preference file"},
};

class HostileOptionsTest : public ::testing::TestWithParam<HostileOption> {};

TEST_P(HostileOptionsTest, IsRefusedWithItsReason) {
  const HostileOption& c = GetParam();
  const GameRun run = runGame(c.args, R"({"get": "engine"})"
                                      "\n");
  EXPECT_EQ(run.exitStatus, 2) << run.describe();
  EXPECT_TRUE(run.gets().empty()) << run.describe();
  EXPECT_NE(run.log.find(c.reason), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Options, HostileOptionsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::reliability
