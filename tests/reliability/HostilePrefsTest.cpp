// Hostile preference files handed to the real executable: each one gives a clear warning
// naming the file, the game starts from the default preferences, plays on (the garage
// saves the chosen paint), and the player's bad file is either kept aside or left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/core/PreferenceStore.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;

// What happens to the bad path on disk.
enum class Disk {
  KeptAside,   // renamed to "<file>.corrupt-1"; a new store file takes its place
  LeftInPlace  // not a file the store may replace: untouched, preferences live in memory
};

struct HostilePrefs {
  const char* name;
  std::function<void(const fs::path& file)> make;
  Disk disk;
  const char* reason;  // part of the warning that says what is wrong
};

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store a player could have: music off, levels unlocked, a paint chosen.
std::string playerStore() {
  return PreferenceStore::serialize(
      {{"IsMusic", 0}, {"LevelsCompleted", 9}, {"SelectedTexture", 3}});
}

std::string seededGarbage(size_t n) {
  std::mt19937 random(1234);
  std::string bytes(n, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string hugeStore() {
  std::string text = "ringwake-prefs 1\n";
  for (int i = 0; text.size() < 3u * 1024u * 1024u; ++i) text += "Key" + std::to_string(i) + "=1\n";
  return text;
}

const HostilePrefs kCases[] = {
    {"truncated",
     [](const fs::path& f) {
       const std::string whole = playerStore();
       writeBytes(f, whole.substr(0, whole.size() / 2));
     },
     Disk::KeptAside, "truncated"},
    {"empty", [](const fs::path& f) { writeBytes(f, ""); }, Disk::KeptAside, "is empty"},
    {"garbage", [](const fs::path& f) { writeBytes(f, seededGarbage(4096) + "\n"); },
     Disk::KeptAside, "does not start with the line"},
    {"garbage_after_header",
     [](const fs::path& f) { writeBytes(f, "ringwake-prefs 1\n" + seededGarbage(4096) + "\n"); },
     Disk::KeptAside, "damaged"},
    {"huge", [](const fs::path& f) { writeBytes(f, hugeStore()); }, Disk::KeptAside,
     "larger than 1 MiB"},
    // A link to itself cannot be opened by anyone, root included.
    {"unreadable_link_loop", [](const fs::path& f) { fs::create_symlink(f, f); }, Disk::KeptAside,
     "could not be read"},
    {"directory",
     [](const fs::path& f) {
       fs::create_directory(f);
       writeBytes(f / "keep.txt", "the player's own file");
     },
     Disk::LeftInPlace, "is a directory"},
    // A reader that simply opened this would wait for a writer forever.
    {"named_pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     Disk::LeftInPlace, "is not a regular file"},
};

void PrintTo(const HostilePrefs& c, std::ostream* os) { *os << c.name; }

std::string prefsFile(const fs::path& dir) { return (dir / "prefs.txt").string(); }

class HostilePrefsTest : public ::testing::TestWithParam<HostilePrefs> {
 protected:
  // The game's state with no store file at all: what "default preferences" look like.
  static const std::vector<nlohmann::json>& baseline() {
    static const std::vector<nlohmann::json> gets = [] {
      ScratchDir dir;
      return runGame({"--prefs", prefsFile(dir.path())}, readScript("prefs_garage.jsonl")).gets();
    }();
    return gets;
  }
};

TEST_P(HostilePrefsTest, WarnsStartsFromDefaultsAndPlaysOn) {
  const HostilePrefs& c = GetParam();
  ScratchDir dir;
  const fs::path file = prefsFile(dir.path());
  c.make(file);

  const GameRun run = runGame({"--prefs", file.string()}, readScript("prefs_garage.jsonl"));
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  const auto gets = run.gets();
  ASSERT_EQ(gets.size(), 2u) << run.describe();
  ASSERT_EQ(baseline().size(), 2u);

  EXPECT_NE(run.log.find("Preferences file '" + file.string() + "'"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find(c.reason), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("starting with default preferences"), std::string::npos) << run.log;

  const auto& start = gets[0];
  EXPECT_EQ(start["engine"]["sceneIndex"], 1);
  EXPECT_EQ(start["prefs"], baseline()[0]["prefs"]);
  const auto& garage = gets[1];
  EXPECT_EQ(garage["prefs"]["SelectedTexture"], 1) << garage.dump();
  EXPECT_EQ(garage["prefs"], baseline()[1]["prefs"]);
}

// What became of the bad path, and whether the next launch reads what this one saved.
TEST_P(HostilePrefsTest, KeepsThePlayersFileAndTheNextLaunchReadsTheNewOne) {
  const HostilePrefs& c = GetParam();
  ScratchDir dir;
  const fs::path file = prefsFile(dir.path());
  c.make(file);
  std::error_code ec;
  const auto kindBefore = fs::symlink_status(file, ec).type();
  const std::string bytesBefore = fs::is_regular_file(file, ec) ? readBytes(file) : "";

  const GameRun first = runGame({"--prefs", file.string()}, readScript("prefs_garage.jsonl"));
  ASSERT_EQ(first.exitStatus, 0) << first.describe();

  const fs::path aside = file.string() + ".corrupt-1";
  if (c.disk == Disk::KeptAside) {
    ASSERT_EQ(fs::symlink_status(aside, ec).type(), kindBefore);
    if (kindBefore == fs::file_type::regular) {
      EXPECT_EQ(readBytes(aside), bytesBefore);
    }
    EXPECT_NE(first.log.find("kept as '" + aside.string() + "'"), std::string::npos);
    const GameRun second = runGame({"--prefs", file.string()}, readScript("prefs_garage.jsonl"));
    ASSERT_EQ(second.exitStatus, 0) << second.describe();
    EXPECT_EQ(second.log.find("Preferences file"), std::string::npos) << second.log;
    const auto gets = second.gets();
    ASSERT_FALSE(gets.empty());
    EXPECT_EQ(gets[0]["prefs"]["SelectedTexture"], 1);
  } else {
    EXPECT_FALSE(fs::exists(aside, ec));
    EXPECT_EQ(fs::symlink_status(file, ec).type(), kindBefore);
    EXPECT_NE(first.log.find("kept in memory for this session"), std::string::npos);
    if (kindBefore == fs::file_type::directory) {
      EXPECT_EQ(readBytes(file / "keep.txt"), "the player's own file");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePrefsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A store path below a regular file cannot even be looked at; nothing on disk changes.
TEST(HostilePrefsPathTest, PathThroughARegularFileRunsFromMemory) {
  ScratchDir dir;
  writeBytes(dir / "notadir", "plain text");
  const fs::path file = dir / "notadir" / "prefs.txt";
  const GameRun run = runGame({"--prefs", file.string()}, readScript("prefs_garage.jsonl"));
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  EXPECT_NE(run.log.find("could not be checked"), std::string::npos) << run.log;
  const auto gets = run.gets();
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[1]["prefs"]["SelectedTexture"], 1);
  EXPECT_EQ(readBytes(dir / "notadir"), "plain text");
}

}  // namespace
}  // namespace rw::reliability
