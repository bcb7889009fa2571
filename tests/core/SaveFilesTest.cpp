// The game's saved files beside the preference file: where they go, what a missing,
// damaged or unusable file reads as, and that a damaged file is kept, never written over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SaveFiles.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using Kind = SaveFiles::Read::Kind;

// Reads the disk directly, so the checks do not depend on the class under test.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class SaveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterized test's name contains a slash, which makes dir_ two levels deep here;
    // create_directories makes both.
    dir_ =
        fs::temp_directory_path() / ("rw-saves-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(SaveFilesTest, InMemoryFilesLiveAsLongAsTheStoreAndTouchNoDisk) {
  SaveFiles files = SaveFiles::inMemory();
  EXPECT_EQ(files.read("records.txt").kind, Kind::Missing);
  // write() returns the text of the problem, so an empty string means it succeeded.
  EXPECT_EQ(files.write("records.txt", "abc"), "");
  // The second write replaces the first completely, and the explicit length 3 carries the zero
  // byte that a plain literal would stop at.
  EXPECT_EQ(files.write("records.txt", std::string("a\0b", 3)), "");
  const SaveFiles::Read read = files.read("records.txt");
  EXPECT_EQ(read.kind, Kind::Contents);
  EXPECT_EQ(read.bytes, std::string("a\0b", 3));
  EXPECT_FALSE(files.isFileBacked("records.txt"));
  EXPECT_EQ(files.describe("records.txt"), "records.txt (in memory)");
  // Without a disk there is nowhere to keep the damaged contents, so they are dropped and the name
  // reads as missing again.
  EXPECT_EQ(files.setAside("records.txt", read).outcome, SaveFiles::Aside::Outcome::Dropped);
  EXPECT_EQ(files.read("records.txt").kind, Kind::Missing);
}

TEST_F(SaveFilesTest, FilesSitBesideThePreferenceFileNamedAfterIt) {
  SaveFiles mine = SaveFiles::besidePreferences(dir_ / "prefs.txt");
  SaveFiles other = SaveFiles::besidePreferences(dir_ / "other.txt");
  EXPECT_EQ(mine.write("records.txt", "mine"), "");
  EXPECT_EQ(other.write("records.txt", "other"), "");
  // The preference file's extension is dropped and the file's own name added: "prefs.txt" and
  // "records.txt" give "prefs.records.txt". Two preference files in one folder therefore do not
  // share their saves.
  EXPECT_EQ(readBytes(dir_ / "prefs.records.txt"), "mine");
  EXPECT_EQ(readBytes(dir_ / "other.records.txt"), "other");
  EXPECT_EQ(SaveFiles::besidePreferences(dir_ / "prefs.txt").read("records.txt").bytes, "mine");
  EXPECT_EQ(mine.describe("ghost3.bin"), "'" + (dir_ / "prefs.ghost3.bin").string() + "'");
}

TEST_F(SaveFilesTest, EngineKeepsItsFilesWhereItsPreferencesAre) {
  Engine engine;
  EXPECT_FALSE(engine.saves().isFileBacked("records.txt"));
  // Replacing the preferences must move the saved files along with them, in both directions: from
  // memory to the folder and, below, back to memory.
  engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::openFile(dir_ / "p.txt")));
  EXPECT_EQ(engine.saves().pathOf("records.txt"), dir_ / "p.records.txt");
  engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()));
  EXPECT_FALSE(engine.saves().isFileBacked("records.txt"));
}

TEST_F(SaveFilesTest, DamagedFileIsKeptAsideAndTheNameIsFreeAgain) {
  SaveFiles files = SaveFiles::besidePreferences(dir_ / "prefs.txt");
  // The temporary stream is closed at the end of the statement, so the text is on disk before it
  // is read.
  std::ofstream(dir_ / "prefs.records.txt") << "damaged";
  // read() returns the bytes without judging them. The caller decides that they are damaged and
  // hands the same Read back to setAside.
  const SaveFiles::Read damaged = files.read("records.txt");
  EXPECT_EQ(damaged.bytes, "damaged");
  const std::string said = files.setAside("records.txt", damaged).sentence;
  EXPECT_NE(said.find("prefs.records.txt.corrupt-1"), std::string::npos) << said;
  EXPECT_EQ(readBytes(dir_ / "prefs.records.txt.corrupt-1"), "damaged");
  EXPECT_EQ(files.read("records.txt").kind, Kind::Missing);
  EXPECT_EQ(files.write("records.txt", "fresh"), "");
  EXPECT_EQ(readBytes(dir_ / "prefs.records.txt"), "fresh");
}

// Two copies of the game found the same damaged file. The first to set it aside wins; the
// second is told plainly, stays on the file (not in memory for the session) and reads what
// the first left: nothing yet, then the first's fresh file.
TEST_F(SaveFilesTest, TheLoserOfASetAsideRaceReadsWhatTheWinnerLeft) {
  SaveFiles winner = SaveFiles::besidePreferences(dir_ / "prefs.txt");
  SaveFiles loser = SaveFiles::besidePreferences(dir_ / "prefs.txt");
  std::ofstream(dir_ / "prefs.records.txt") << "damaged";
  // Both copies read before either acts, which is what makes this a race: each holds a Read of the
  // same damaged file.
  const SaveFiles::Read seenByLoser = loser.read("records.txt");
  const SaveFiles::Read seenByWinner = winner.read("records.txt");
  EXPECT_EQ(winner.setAside("records.txt", seenByWinner).outcome, SaveFiles::Aside::Outcome::Kept);
  const SaveFiles::Aside aside = loser.setAside("records.txt", seenByLoser);
  EXPECT_EQ(aside.outcome, SaveFiles::Aside::Outcome::Gone);
  EXPECT_NE(aside.sentence.find("Another copy of the game set it aside first"), std::string::npos)
      << aside.sentence;
  EXPECT_TRUE(loser.isFileBacked("records.txt"));
  EXPECT_EQ(loser.read("records.txt").kind, Kind::Missing);
  EXPECT_EQ(winner.write("records.txt", "fresh"), "");
  // The loser still holds its old Read while a good file now sits at the path. Moving whatever is
  // there would take away the winner's new save, so the outcome must again be Gone.
  EXPECT_EQ(loser.setAside("records.txt", seenByLoser).outcome, SaveFiles::Aside::Outcome::Gone)
      << "a good file put in its place is never set aside for the damaged one";
  EXPECT_EQ(loser.read("records.txt").bytes, "fresh");
  EXPECT_EQ(readBytes(dir_ / "prefs.records.txt.corrupt-1"), "damaged");
  // A second number would mean that the loser had moved something after all.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.records.txt.corrupt-2"));
}

// What is at the file's path cannot be moved: it stays as it is and the file is kept in
// memory for the session, so nothing is ever written over it.
struct UnmovableCase {
  const char* name;
  // With 240 characters the file's name is 252 long once ".records.txt" is added, which still fits
  // the usual limit of 255. Adding ".corrupt-1" makes it 262, so the file can be created but not
  // set aside.
  size_t stemLength;  // of the preference file's name
  void (*make)(const fs::path& file);
  Kind readsAs;
};

class UnmovableTest : public SaveFilesTest, public ::testing::WithParamInterface<UnmovableCase> {};

TEST_P(UnmovableTest, IsLeftUntouchedAndTheFileLivesInMemory) {
  const UnmovableCase& c = GetParam();
  fs::path preferences = dir_ / std::string(c.stemLength, 'p');
  preferences += ".txt";
  SaveFiles files = SaveFiles::besidePreferences(preferences);
  // The path is worked out by the class itself, so the obstacle is put exactly where it will look.
  // pathOf gives an optional, which has a value while the file is on disk.
  const fs::path file = *files.pathOf("records.txt");
  c.make(file);
  const SaveFiles::Read read = files.read("records.txt");
  // A folder cannot be read as a file and is a Problem, while the file with the long name reads
  // normally and fails only when it is to be moved.
  EXPECT_EQ(read.kind, c.readsAs);
  const std::string said = files.setAside("records.txt", read).sentence;
  EXPECT_NE(said.find("kept in memory"), std::string::npos) << said;
  // The switch to memory happens in setAside, and from then on writes and reads of this name agree
  // with each other without the disk.
  EXPECT_FALSE(files.isFileBacked("records.txt"));
  EXPECT_EQ(files.write("records.txt", "session"), "");
  EXPECT_EQ(files.read("records.txt").bytes, "session");
  if (fs::is_directory(file))
    EXPECT_EQ(readBytes(file / "keep"), "player data");
  else
    EXPECT_EQ(readBytes(file), "damaged");
  // Other files of the same folder still go to disk.
  EXPECT_TRUE(files.isFileBacked("ghost0.bin"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnmovableTest,
    ::testing::Values(UnmovableCase{"directory", 5,
                                    [](const fs::path& f) {
                                      fs::create_directory(f);
                                      // A file inside the folder shows afterwards that its
                                      // contents were left alone.
                                      std::ofstream(f / "keep") << "player data";
                                    },
                                    Kind::Problem},
                      // The aside name would be longer than a file name may be.
                      UnmovableCase{"no_aside_name", 240,
                                    [](const fs::path& f) { std::ofstream(f) << "damaged"; },
                                    Kind::Contents}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFilesTest, FileLargerThanTheLimitIsAProblemAndIsNeverWritten) {
  SaveFiles files = SaveFiles::besidePreferences(dir_ / "prefs.txt");
  // One byte over the limit, the smallest size that has to be refused.
  std::ofstream(dir_ / "prefs.big.bin") << std::string(SaveFiles::kMaxFileBytes + 1, 'x');
  const SaveFiles::Read read = files.read("big.bin");
  EXPECT_EQ(read.kind, Kind::Problem);
  EXPECT_NE(read.problem.find("larger than 8 MiB"), std::string::npos) << read.problem;
  // The limit holds for writing too, so the class does not produce a file that it would later
  // refuse to read. The refusal comes back as text, and no file is left behind.
  EXPECT_NE(files.write("other.bin", std::string(SaveFiles::kMaxFileBytes + 1, 'x')), "");
  EXPECT_FALSE(fs::exists(dir_ / "prefs.other.bin"));
}

}  // namespace
}  // namespace rw
