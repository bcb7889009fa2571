// The ad fault matrix: the whole road of a session (front end, a race the bot drives to
// the finish, pause, restart, main menu, quit) under every combination of offline ad
// network states and network reachability. Advertising never changes game state, so every
// checkpoint (preferences, statics, scene, time scale, panels, the craft's state) must read
// as in the run where every ad fills.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "tests/reliability/GameProcess.h"

namespace rw::reliability {
namespace {

using nlohmann::json;

struct AdWorld {
  std::string admob, startapp, lumo, lumoResult, network;

  std::vector<std::string> args() const {
    return {
        "--ads",
        "admob=" + admob + ",startapp=" + startapp + ",lumo=" + lumo + ",lumo-result=" + lumoResult,
        "--network", network};
  }
  std::string name() const {
    return "admob_" + admob + "_startapp_" + startapp + "_lumo_" + lumo + "_" + lumoResult + "_" +
           network;
  }
};

void PrintTo(const AdWorld& w, std::ostream* os) { *os << w.name(); }

std::vector<AdWorld> everyWorld() {
  std::vector<AdWorld> worlds;
  for (const char* admob : {"fill", "nofill"})
    for (const char* startapp : {"fill", "nofill"})
      for (const char* lumo : {"fill", "nofill", "unsupported"})
        for (const char* result : {"finished", "skipped", "failed"})
          for (const char* network : {"reachable", "unreachable"})
            worlds.push_back({admob, startapp, lumo, result, network});
  return worlds;
}

// The first place where `got` differs from `want`, or empty. Numbers agree within 1e-4.
std::string firstDifference(const json& want, const json& got, const std::string& where) {
  if (want.is_number() && got.is_number())
    return std::abs(want.get<double>() - got.get<double>()) <= 1e-4
               ? ""
               : where + ": " + got.dump() + " instead of " + want.dump();
  if (want.type() != got.type() || (!want.is_object() && !want.is_array() && want != got))
    return where + ": " + got.dump() + " instead of " + want.dump();
  if (want.size() != got.size()) return where + ": " + got.dump() + " instead of " + want.dump();
  if (want.is_object()) {
    for (auto it = want.begin(); it != want.end(); ++it) {
      if (!got.contains(it.key())) return where + "." + it.key() + " is missing";
      if (auto d = firstDifference(it.value(), got[it.key()], where + "." + it.key()); !d.empty())
        return d;
    }
  } else if (want.is_array()) {
    for (size_t i = 0; i < want.size(); ++i)
      if (auto d = firstDifference(want[i], got[i], where + "[" + std::to_string(i) + "]");
          !d.empty())
        return d;
  }
  return "";
}

const std::vector<json>& everyAdFills() {
  static const std::vector<json> checkpoints =
      runGame(AdWorld{"fill", "fill", "fill", "finished", "reachable"}.args(),
              readScript("ad_road.jsonl"))
          .gets();
  return checkpoints;
}

// The road itself, where every ad fills: the race is won and the game quits at the end.
TEST(AdFaultMatrixRoadTest, EveryAdFillingTheBotWinsAndTheGameQuits) {
  const auto& road = everyAdFills();
  ASSERT_EQ(road.size(), 11u);
  EXPECT_EQ(road[2]["engine"]["sceneIndex"], 2);
  EXPECT_EQ(road[4]["engine"]["timeScale"], 0);
  EXPECT_EQ(road[4]["/Canvas/PausePanel"]["active"], true);
  EXPECT_EQ(road[6]["/Canvas/CompletePanel"]["active"], true);
  EXPECT_EQ(road[6]["prefs"]["LevelsCompleted"], 1);
  EXPECT_EQ(road[9]["/Canvas/QuitPanel"]["active"], true);
  EXPECT_EQ(road[10]["engine"]["quit"], true);
}

class AdFaultMatrixTest : public ::testing::TestWithParam<AdWorld> {};

TEST_P(AdFaultMatrixTest, EveryCheckpointReadsAsWhenEveryAdFills) {
  const GameRun run = runGame(GetParam().args(), readScript("ad_road.jsonl"));
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  ASSERT_TRUE(run.problems().empty()) << run.describe();
  const auto got = run.gets();
  const auto& want = everyAdFills();
  ASSERT_EQ(got.size(), want.size()) << run.describe();
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(firstDifference(want[i], got[i], "checkpoint " + std::to_string(i + 1)), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, AdFaultMatrixTest, ::testing::ValuesIn(everyWorld()),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
}  // namespace rw::reliability
