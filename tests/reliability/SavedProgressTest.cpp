// Saved progress in the user's data folder, through the real executable: a session
// unlocks a level and quits through the game's own quit dialog; the next launch opens the
// level. A data folder that cannot be used is reported once and the session plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kQuitWithoutNetwork = {"--network", "unreachable"};

std::vector<std::string> withDataHome(const fs::path& dataHome) {
  return {"XDG_DATA_HOME=" + dataHome.string()};
}

std::vector<std::string> args(std::vector<std::string> extra) {
  extra.insert(extra.end(), kQuitWithoutNetwork.begin(), kQuitWithoutNetwork.end());
  return extra;
}

bool interactable(const nlohmann::json& values, int level) {
  return values["/Canvas/LevelSelectionPanel/Levels/Level" + std::to_string(level) + ":UiButton"]
               ["interactable"]
                   .get<bool>();
}

size_t warnings(const std::string& log) {
  size_t n = 0;
  for (size_t at = log.find("[warning]"); at != std::string::npos;
       at = log.find("[warning]", at + 1))
    ++n;
  return n;
}

TEST(SavedProgress, AnUnlockedLevelIsOpenAtTheNextLaunch) {
  ScratchDir home;
  const GameRun first =
      runGame(args({"--user-data"}), readScript("unlock_level.jsonl"), withDataHome(home.path()));
  ASSERT_EQ(first.exitStatus, 0) << first.describe();
  EXPECT_TRUE(fs::is_regular_file(home / "ringwake" / "prefs.txt"));

  const GameRun next =
      runGame(args({"--user-data"}), readScript("levels_open.jsonl"), withDataHome(home.path()));
  ASSERT_EQ(next.exitStatus, 0) << next.describe();
  const auto gets = next.gets();
  ASSERT_EQ(gets.size(), 1u) << next.describe();
  EXPECT_EQ(gets[0]["prefs"]["LevelsCompleted"], 2) << gets[0].dump();
  EXPECT_TRUE(interactable(gets[0], 1));
  EXPECT_TRUE(interactable(gets[0], 2));
  EXPECT_FALSE(interactable(gets[0], 3));
  EXPECT_EQ(warnings(first.log) + warnings(next.log), 0u) << first.log << next.log;
}

// Without --user-data a scripted run neither reads nor writes the data folder.
TEST(SavedProgress, AScriptedRunKeepsItsProgressInMemory) {
  ScratchDir home;
  const GameRun first =
      runGame(args({}), readScript("unlock_level.jsonl"), withDataHome(home.path()));
  ASSERT_EQ(first.exitStatus, 0) << first.describe();
  EXPECT_FALSE(fs::exists(home / "ringwake"));
  const GameRun next =
      runGame(args({}), readScript("levels_open.jsonl"), withDataHome(home.path()));
  ASSERT_EQ(next.exitStatus, 0) << next.describe();
  ASSERT_EQ(next.gets().size(), 1u) << next.describe();
  EXPECT_FALSE(interactable(next.gets()[0], 1));
}

struct UnusableFolder {
  const char* name;
  // Spoils the data folder `home`/ringwake; false when this machine cannot show the case.
  bool (*spoil)(const fs::path& home);
};

const UnusableFolder kUnusable[] = {
    {"a file where the folder belongs",
     [](const fs::path& home) {
       std::ofstream(home / "ringwake") << "not a folder";
       return true;
     }},
    // The owner's write permission taken away; root writes regardless, so only for others.
    {"a folder without write permission",
     [](const fs::path& home) {
       fs::create_directory(home / "ringwake");
       fs::permissions(home / "ringwake", fs::perms::owner_read | fs::perms::owner_exec);
       return ::geteuid() != 0;
     }},
};

TEST(SavedProgress, AnUnusableDataFolderIsReportedOnceAndTheGamePlaysOn) {
  for (const UnusableFolder& c : kUnusable) {
    SCOPED_TRACE(c.name);
    ScratchDir home;
    if (!c.spoil(home.path())) continue;
    const GameRun run =
        runGame(args({"--user-data"}), readScript("unlock_level.jsonl"), withDataHome(home.path()));
    ASSERT_EQ(run.exitStatus, 0) << run.describe();
    // The session itself still unlocked the level.
    ASSERT_EQ(run.gets().size(), 1u) << run.describe();
    EXPECT_EQ(run.gets()[0]["prefs"]["LevelsCompleted"], 2);
    EXPECT_EQ(warnings(run.log), 1u) << run.log;
    EXPECT_NE(run.log.find("The data folder '" + (home / "ringwake").string() + "' cannot be used"),
              std::string::npos)
        << run.log;
    // Nothing was written anywhere else instead.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(home.path()),
                            fs::recursive_directory_iterator()),
              1);
  }
}

}  // namespace
}  // namespace rw::reliability
