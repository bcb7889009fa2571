// How a finished run becomes the course's best on disk, with two copies of the game on one
// folder and with the game killed at any moment: a best never gets worse, a course another
// copy saved is never dropped, and the ghost on disk is replayed only for the best it
// belongs to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"
#include "race/BestRun.h"
#include "race/GhostTrack.h"
#include "race/RunFile.h"
#include "race/TrialRecords.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

class BestRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("rw-bestrun-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    LogRecord::instance().setEcho(false);
    LogRecord::instance().takeNew();
  }
  void TearDown() override {
    LogRecord::instance().setEcho(true);
    fs::remove_all(dir_);
  }
  // One copy of the game's saved files.
  SaveFiles copy() const { return SaveFiles::besidePreferences(dir_ / "prefs.txt"); }

  fs::path dir_;
};

// A run's track: `samples` steps straight ahead, every sample telling which run it was.
GhostTrack track(size_t samples, float mark) {
  GhostTrack t;
  for (size_t i = 0; i < samples; ++i)
    t.samples.push_back({{mark, 0, static_cast<float>(i)}, Quat::identity(), Quat::identity(), {}});
  return t;
}

// A run file claiming `time`: one held input for as many steps as the time takes.
RunFile inputs(int level, int32_t time) {
  RunFile r;
  r.course = level;
  r.time = time;
  r.steps = static_cast<uint32_t>(time / 2);
  DriveInput held;
  held.SpeedCheck = true;
  r.inputs.assign(r.steps, held);
  return r;
}

constexpr int kLevel = 1;

TEST_F(BestRunTest, ASlowerFinisherSavingLastKeepsTheFasterBestAndItsGhost) {
  SaveFiles a = copy(), b = copy();
  TrialRecords seed;
  seed.offer(kLevel, {4000, {}});
  seed.offer(3, {5000, {}});
  seed.save(a);
  // Both copies read a best of 40.00 at the start of their race.
  TrialRecords readByA = TrialRecords::load(a), readByB = TrialRecords::load(b);
  EXPECT_TRUE(keepBestRun(a, readByA, kLevel, {3017, {}}, track(100, 1), inputs(kLevel, 3017)));
  EXPECT_FALSE(keepBestRun(b, readByB, kLevel, {3317, {}}, track(100, 2), inputs(kLevel, 3317)));
  // B's records know A's best now, and so does the file.
  EXPECT_EQ(readByB.find(kLevel)->time, 3017);
  const TrialRecords onDisk = TrialRecords::load(a);
  EXPECT_EQ(onDisk.find(kLevel)->time, 3017);
  EXPECT_EQ(onDisk.find(3)->time, 5000) << "a course B never raced is kept";
  const std::optional<GhostTrack> ghost = GhostTrack::load(a, kLevel, 3017);
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->time, 3017);
  EXPECT_EQ(ghost->samples.front().position.x, 1) << "A's ghost, not B's";
}

TEST_F(BestRunTest, EachCopysNewCourseIsKept) {
  SaveFiles a = copy(), b = copy();
  TrialRecords readByA = TrialRecords::load(a), readByB = TrialRecords::load(b);
  EXPECT_TRUE(keepBestRun(a, readByA, 2, {3500, {}}, track(10, 1), inputs(2, 3500)));
  EXPECT_TRUE(keepBestRun(b, readByB, 5, {6100, {}}, track(10, 2), inputs(5, 6100)));
  const TrialRecords onDisk = TrialRecords::load(a);
  ASSERT_NE(onDisk.find(2), nullptr);
  ASSERT_NE(onDisk.find(5), nullptr);
  EXPECT_TRUE(GhostTrack::load(a, 2, 3500));
  EXPECT_TRUE(GhostTrack::load(a, 5, 6100));
}

TEST_F(BestRunTest, RecordsMergeKeepsTheBetterOfEachCourse) {
  TrialRecords mine, theirs;
  mine.offer(0, {3000, {100}});
  mine.offer(1, {4000, {}});
  theirs.offer(1, {3900, {200}});
  theirs.offer(2, {5000, {}});
  theirs.offer(0, {3100, {}});
  mine.merge(theirs);
  EXPECT_EQ(mine.find(0)->time, 3000);
  EXPECT_EQ(mine.find(0)->splits, std::vector<int32_t>{100});
  EXPECT_EQ(mine.find(1)->time, 3900);
  EXPECT_EQ(mine.find(1)->splits, std::vector<int32_t>{200});
  EXPECT_EQ(mine.find(2)->time, 5000);
}

// With no room on the disk for the ghost, the best is kept and the old ghost is not
// replayed as the new best's.
TEST_F(BestRunTest, AGhostOfAnEarlierRunIsDroppedWithAWarning) {
  SaveFiles files = copy();
  TrialRecords records = TrialRecords::load(files);
  ASSERT_TRUE(keepBestRun(files, records, kLevel, {4000, {}}, track(50, 1), inputs(kLevel, 4000)));
  // The records alone take the next best, as a disk with room only for them leaves it.
  records.offer(kLevel, {3800, {}});
  ASSERT_TRUE(records.save(files));
  LogRecord::instance().takeNew();
  EXPECT_FALSE(GhostTrack::load(files, kLevel, 3800));
  const std::vector<LogEntry> log = LogRecord::instance().takeNew();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("is the ghost of a run of 40.00 s, not of the best of 38.00 s"),
            std::string::npos)
      << log[0].text;
  EXPECT_TRUE(fs::exists(dir_ / "prefs.ghost1.bin")) << "left for the next best to replace";
}

// The best's inputs are written with it, and told apart by their time the same way.
TEST_F(BestRunTest, TheBestsRunFileGoesWithItAndOneOfAnEarlierRunIsLeftWithAWarning) {
  SaveFiles files = copy();
  TrialRecords records = TrialRecords::load(files);
  ASSERT_TRUE(keepBestRun(files, records, kLevel, {4000, {}}, track(50, 1), inputs(kLevel, 4000)));
  const std::optional<RunFile> kept = RunFile::load(files, kLevel, 4000);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->time, 4000);
  EXPECT_EQ(kept->steps, 2000u);
  records.offer(kLevel, {3800, {}});
  ASSERT_TRUE(records.save(files));
  LogRecord::instance().takeNew();
  EXPECT_FALSE(RunFile::load(files, kLevel, 3800));
  const std::vector<LogEntry> log = LogRecord::instance().takeNew();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("is a run of 40.00 s, not the best of 38.00 s"), std::string::npos)
      << log[0].text;
  EXPECT_TRUE(fs::exists(dir_ / "prefs.run1.bin")) << "left for the next best to replace";
  EXPECT_FALSE(RunFile::load(files, 4, 3000)) << "a course with no run file has none";
}

// --- killed between the two writes ---

// In the forked child until it is killed: one new best after another, each a hundredth
// faster, with a ghost big enough that writing it takes a while: most kills fall between
// the records' write and the ghost's.
[[noreturn]] void keepBeating(const fs::path& preferences) {
  SaveFiles files = SaveFiles::besidePreferences(preferences);
  TrialRecords records = TrialRecords::load(files);
  const CourseRecord* best = records.find(kLevel);
  for (int32_t time = best ? best->time - 1 : 90000; time > 0; --time)
    keepBestRun(files, records, kLevel, {time, {}}, track(40000, static_cast<float>(time)),
                inputs(kLevel, time));
  ::_exit(0);
}

TEST_F(BestRunTest, KilledBetweenTheWritesNeverLeavesAGhostReplayedForAnotherBest) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMicros(2000, 30000);
  int matched = 0, dropped = 0;
  int32_t lastBest = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) keepBeating(dir_ / "prefs.txt");
    // The first writer is let save a best before it is killed, however slow the build
    // (a sanitizer's) makes its start; the later ones go on from it.
    for (int wait = 0; round == 0 && wait < 1000 && !fs::exists(dir_ / "prefs.records.txt"); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    SaveFiles files = copy();
    const TrialRecords records = TrialRecords::load(files);
    const CourseRecord* best = records.find(kLevel);
    if (!best) continue;
    EXPECT_TRUE(lastBest == 0 || best->time <= lastBest) << "a best got worse";
    lastBest = best->time;
    // What the race would replay: only the ghost of the best the records hold.
    const std::optional<GhostTrack> ghost = GhostTrack::load(files, kLevel, best->time);
    if (ghost) {
      EXPECT_EQ(ghost->time, best->time);
      EXPECT_EQ(ghost->samples.front().position.x, static_cast<float>(best->time));
      ++matched;
    } else {
      ++dropped;
    }
    EXPECT_FALSE(fs::exists(dir_ / "prefs.records.txt.corrupt-1"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.ghost1.bin.corrupt-1"));
  }
  RecordProperty("kills_leaving_the_bests_ghost", matched);
  RecordProperty("kills_leaving_an_earlier_runs_ghost", dropped);
  EXPECT_GT(lastBest, 0) << "the writer never saved a best";
}

}  // namespace
}  // namespace rw::test
