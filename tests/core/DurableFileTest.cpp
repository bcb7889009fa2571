// The pieces every saved file is written and set aside with: a replacement never writes a
// target that is not a regular file, a damaged file is set aside only while it is the one
// that was read (never a good file another copy of the game put there since), and the
// temporaries of writers killed mid-write are swept up, never those of a writer still
// running or of a file that is not the game's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/DurableFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class DurableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("rw-durable-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  size_t entries() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
};

struct NotAFile {
  const char* name;
  // Makes what the saved file's path holds; returns the path whose standing must not change.
  std::function<fs::path(const fs::path& file, const fs::path& dir)> make;
  const char* problem;
};

class NotAFileTest : public DurableFileTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileTest, IsNeverWrittenThroughOrOver) {
  const fs::path file = dir_ / "prefs.txt";
  const fs::path target = GetParam().make(file, dir_);
  if (target.empty()) GTEST_SKIP() << "only root can make a device";
  const fs::file_type before = fs::symlink_status(target).type();
  const size_t present = entries();
  const std::string failure = replaceFileAtomically(file, "new text\n");
  EXPECT_NE(failure.find(GetParam().problem), std::string::npos) << failure;
  EXPECT_NE(failure.find("left as it is"), std::string::npos) << failure;
  EXPECT_EQ(fs::symlink_status(target).type(), before);
  EXPECT_EQ(entries(), present) << "no temporary file is left behind";
}

fs::path makeFifoAt(const fs::path& at) {
  EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0);
  return at;
}

// The same device as /dev/null, in the test's own folder.
fs::path makeDeviceAt(const fs::path& at) {
  if (::geteuid() != 0) return {};
  EXPECT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  return at;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAFileTest,
    ::testing::Values(NotAFile{"fifo",
                               [](const fs::path& f, const fs::path&) { return makeFifoAt(f); },
                               "is not a regular file"},
                      NotAFile{"device",
                               [](const fs::path& f, const fs::path&) { return makeDeviceAt(f); },
                               "is not a regular file"},
                      NotAFile{"link_to_fifo",
                               [](const fs::path& f, const fs::path& d) {
                                 fs::create_symlink(makeFifoAt(d / "fifo"), f);
                                 return d / "fifo";
                               },
                               "is not a regular file"},
                      NotAFile{"link_to_device",
                               [](const fs::path& f, const fs::path& d) {
                                 const fs::path device = makeDeviceAt(d / "device");
                                 if (!device.empty()) fs::create_symlink(device, f);
                                 return device;
                               },
                               "is not a regular file"},
                      NotAFile{"link_to_directory",
                               [](const fs::path& f, const fs::path& d) {
                                 fs::create_directory(d / "folder");
                                 fs::create_symlink(d / "folder", f);
                                 return d / "folder";
                               },
                               "is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DurableFileTest, SetAsideMovesTheFileThatWasReadToTheNextFreeName) {
  const fs::path file = dir_ / "prefs.records.txt";
  writeBytes(fs::path(file.string() + ".corrupt-1"), "an older bad file");
  writeBytes(file, "damaged");
  const FileProbe read = probeFile(file, 1024);
  const AsideResult moved = moveAside(file, read.identity);
  ASSERT_EQ(moved.outcome, AsideResult::Outcome::Moved) << moved.failure;
  EXPECT_EQ(moved.aside, fs::path(file.string() + ".corrupt-2"));
  EXPECT_EQ(readBytes(*moved.aside), "damaged");
  EXPECT_EQ(readBytes(file.string() + ".corrupt-1"), "an older bad file");
  EXPECT_FALSE(fs::exists(file));
}

// Two copies of the game found the same damaged file; the first set it aside and wrote a
// fresh one. The second must not set the fresh one aside: it hears that the file it read is
// gone, and reads again.
TEST_F(DurableFileTest, SetAsideOfAFileAnotherCopyAlreadyReplacedMovesNothing) {
  const fs::path file = dir_ / "prefs.txt";
  writeBytes(file, "damaged");
  const FileProbe loser = probeFile(file, 1024);
  const FileProbe winner = probeFile(file, 1024);
  ASSERT_EQ(moveAside(file, winner.identity).outcome, AsideResult::Outcome::Moved);
  // Between the winner's set-aside and its first save: the file is simply gone.
  EXPECT_EQ(moveAside(file, loser.identity).outcome, AsideResult::Outcome::Gone);
  ASSERT_EQ(replaceFileAtomically(file, "fresh"), "");
  EXPECT_EQ(moveAside(file, loser.identity).outcome, AsideResult::Outcome::Gone);
  EXPECT_EQ(readBytes(file), "fresh");
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt-2"));
}

// A process that has come and gone: its id names no running writer.
pid_t finishedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(DurableFileTest, StaleTemporariesOfTheGamesFilesAreRemovedAndNoOthers) {
  const pid_t gone = finishedProcess();
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const auto temporary = [&](const std::string& name, pid_t pid, int n) {
    return dir_ / (name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n));
  };
  const std::vector<fs::path> stale = {temporary("prefs.txt", gone, 0),
                                       temporary("prefs.ghost3.bin", gone, 7),
                                       temporary("prefs.txt", ::getpid(), 2)};
  const std::vector<fs::path> kept = {temporary("prefs.txt", running, 0),
                                      temporary("notes.txt", gone, 0), dir_ / "prefs.txt.tmp-x-1",
                                      dir_ / "prefs.txt.tmp-12-", dir_ / "prefs.txt"};
  for (const fs::path& p : stale) writeBytes(p, "half a save");
  for (const fs::path& p : kept) writeBytes(p, "somebody's");
  // A folder with a temporary's name is nothing this game made.
  fs::create_directory(temporary("prefs.records.txt", gone, 1));

  const int removed = removeStaleTemporaries(
      dir_, [](std::string_view name) { return name.starts_with("prefs."); });
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  EXPECT_EQ(removed, 3);
  for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : kept) EXPECT_EQ(readBytes(p), "somebody's") << p;
  EXPECT_TRUE(fs::is_directory(temporary("prefs.records.txt", gone, 1)));
}

}  // namespace
}  // namespace rw
