// The time trial through the game's own executable: the scripted loop's times relate as
// its runs were driven, the records and the ghost survive a restart of the program with a
// preference file, and a damaged records file or ghost file is reported and skipped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/PreferenceStore.h"
#include "race/CourseTable.h"
#include "race/GhostTrack.h"
#include "race/TrialRecords.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/ScratchDir.h"
#include "tests/reliability/SmallDisk.h"

namespace rw::reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The course used throughout. raceStart() and the ghost file names spell out the same 1, so they
// have to change together with it.
constexpr int kLevel = 1;

// A file that cannot be opened reads as an empty string rather than an error, so a missing file
// shows up in the parse or comparison that follows.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A race of level 1 loaded from the front end's side, up to the moment the lights go out.
std::string raceStart() {
  // The level and its ring quota are set before scene 2 is loaded. Nothing here prints a result,
  // so the first `get` a caller appends is result 0, and any seconds it adds are counted from the
  // start of the race.
  return "{\"frames\": 2}\n"
         "{\"set\": \"statics\", \"fields\": {\"MenuManager.CurrentLevel\": 1, "
         "\"MenuManager.CurrentRings\": 6}}\n"
         "{\"load\": 2}\n{\"frames\": 2}\n{\"seconds\": 4.1}\n";
}

// Object and component in the form the script's `get` takes; the same string is the key of the
// answer.
const std::string kTrial = "TimeTrial:TimeTrial";

// Collects the warnings that begin with the given words; a match further into the text does not
// count. It searches only results that include the log, so the script has to ask for "log" at a
// point after the warning.
std::string warningsOf(const GameRun& run, const std::string& about) {
  std::string found;
  for (const json& get : run.gets())
    if (get.contains("log"))
      for (const json& line : get["log"])
        if (line["level"] == "warning" && line["text"].get<std::string>().find(about) == 0)
          found += line["text"].get<std::string>() + "\n";
  return found;
}

TEST(TimeTrialScenario, TimesRelateAsItsRunsWereDriven) {
  // This scenario lives outside the reliability scripts folder, so it is read by its path in the
  // source tree instead of through readScript().
  const GameRun run = runGame(
      {"--scene", "0"}, slurp(fs::path(RINGWAKE_SOURCE_DIR) / "tests/scenarios/time_trial.jsonl"));
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  const std::vector<json> gets = run.gets();
  ASSERT_EQ(gets.size(), 4u) << run.describe();
  const json first = gets[0][kTrial], slower = gets[1][kTrial], faster = gets[2][kTrial],
             short_ = gets[3][kTrial];
  // The first finish has nothing to beat, so its time must also be the best time, and it is the
  // reference for the later runs.
  const float best = first["LastTime"];
  EXPECT_EQ(first["BestTime"], best);
  char shown[32];
  // The panel shows two decimals, so the text is formatted the same way: 41.237 would be shown as
  // "Time 41.24".
  std::snprintf(shown, sizeof shown, "Time %.2f", best);
  EXPECT_EQ(gets[0]["/Canvas/CompletePanel/ResultTime:UiText"]["text"], shown);
  // Two seconds later off the line, two seconds slower; the best stays.
  EXPECT_NEAR(slower["LastTime"].get<float>() - best, 2.f, 0.15f);
  EXPECT_EQ(slower["BestTime"], best);
  // Medals arrive as plain numbers, so the enum is converted before comparing. The expected medal
  // is worked out from the reported time, which keeps the test independent of the course's
  // thresholds.
  EXPECT_EQ(slower["Medal"].get<int>(), static_cast<int>(medalFor(kLevel, slower["LastTime"])));
  // Three seconds sooner, three seconds faster: the new best, with the medal it earns.
  EXPECT_NEAR(best - faster["LastTime"].get<float>(), 3.f, 0.2f);
  EXPECT_EQ(faster["BestTime"], faster["LastTime"]);
  EXPECT_EQ(faster["BestMedal"].get<int>(), static_cast<int>(medalFor(kLevel, faster["BestTime"])));
  // Higher numbers are better medals, so a faster best time can only keep or raise this one.
  EXPECT_GE(faster["BestMedal"].get<int>(), first["BestMedal"].get<int>());
  // Short of the quota: the best is the faster run's still.
  EXPECT_EQ(short_["BestTime"], faster["BestTime"]);
  EXPECT_EQ(short_["BestMedal"], faster["BestMedal"]);
}

// Every second from the lights for 30 s: the craft's position in one run, the ghost's in
// the next.
std::string sampleEverySecond(const std::string& what) {
  // Time advances before each reading, so result s is taken s + 1 seconds into the race, and the
  // 30 readings end at 30 s.
  std::string lines;
  for (int s = 0; s < 30; ++s) lines += "{\"seconds\": 1}\n{\"get\": \"" + what + "\"}\n";
  return lines;
}

TEST(TimeTrialFiles, RecordsAndGhostSurviveARestartOfTheGame) {
  ScratchDir scratch;
  const std::vector<std::string> args = {"--scene", "0", "--prefs", (scratch / "prefs.txt")};
  const GameRun first = runGame(
      args, raceStart() + "{\"set\": \"/Player/Boat:RaceBot\", \"fields\": {\"enabled\": true}}\n" +
                sampleEverySecond("/Player/Boat") + "{\"seconds\": 30}\n{\"get\": \"" + kTrial +
                "\"}\n");
  ASSERT_EQ(first.exitStatus, 0) << first.describe();
  const json finished = first.gets().back()[kTrial];
  ASSERT_TRUE(finished["NewRecord"].get<bool>()) << first.describe();

  // Both files beside the preference file, named after it.
  const TrialRecords::ParseResult records =
      TrialRecords::parse(slurp(scratch / "prefs.records.txt"));
  ASSERT_TRUE(records.ok()) << records.error;
  EXPECT_EQ(records.courses.at(kLevel).time, std::lround(finished["LastTime"].get<float>() * 100));
  std::string error;
  const auto ghost = GhostTrack::decode(slurp(scratch / "prefs.ghost1.bin"), error);
  ASSERT_TRUE(ghost) << error;
  EXPECT_EQ(ghost->level, kLevel);
  EXPECT_NEAR(ghost->duration(), finished["LastTime"].get<float>(), 0.1);

  const GameRun second =
      runGame(args, raceStart() + sampleEverySecond("Ghost") + "{\"get\": \"" + kTrial + "\"}\n");
  ASSERT_EQ(second.exitStatus, 0) << second.describe();
  const std::vector<json> craft = first.gets(), shadow = second.gets();
  ASSERT_EQ(shadow.size(), 31u);
  EXPECT_EQ(shadow.back()[kTrial]["BestTime"], finished["LastTime"]);
  EXPECT_EQ(shadow.back()[kTrial]["BestMedal"], finished["BestMedal"]);
  // Up to the finish: past it the craft glides on to rest and the ghost waits at the gate.
  for (size_t s = 0; s < 30 && s + 1 < finished["LastTime"].get<float>(); ++s) {
    const json at = craft[s]["/Player/Boat"]["position"];
    const json seen = shadow[s]["Ghost"]["position"];
    const float off = std::hypot(at[0].get<float>() - seen[0].get<float>(),
                                 at[2].get<float>() - seen[2].get<float>());
    // Within one physics step of travel at top speed: the ghost glides between steps.
    EXPECT_LT(off, 0.55f) << "second " << s + 1 << ": craft " << at << ", ghost " << seen;
  }
  EXPECT_TRUE(warningsOf(second, "").empty()) << second.log;
}

// The demo driver drives by what it sees, so from the same start it gives the same inputs
// on every run: the second run is the best run driven again. Its ghost is where the craft
// is at every frame, hull and rider as they show (the ride's lean, pitch and rise), until
// the finish.
TEST(TimeTrialFiles, TheGhostOfTheBestRunMeetsTheSameRunAtEveryFrame) {
  ScratchDir scratch;
  const std::vector<std::string> args = {"--scene", "0", "--prefs", (scratch / "prefs.txt")};
  const std::string drive =
      raceStart() + "{\"set\": \"/Player/Boat:RaceBot\", \"fields\": {\"enabled\": true}}\n";
  const GameRun best = runGame(args, drive + "{\"seconds\": 40}\n{\"get\": \"" + kTrial + "\"}\n");
  ASSERT_EQ(best.exitStatus, 0) << best.describe();
  ASSERT_TRUE(best.gets().back()[kTrial]["NewRecord"].get<bool>()) << best.describe();

  const std::string ride = "/Player/Boat/Model/Ride";
  std::string everyFrame;
  for (int frame = 0; frame < 40 * 60; ++frame)
    everyFrame += "{\"frames\": 1}\n{\"get\": [\"/Player/Boat\", \"" + ride +
                  "\", \"/Ghost\", \"/Ghost/Model\", \"/Player/Boat:JetSkiControls\"]}\n";
  const GameRun again = runGame(args, drive + everyFrame);
  ASSERT_EQ(again.exitStatus, 0) << again.describe();
  int compared = 0;
  float farthest = 0;
  for (const json& at : again.gets()) {
    if (at["/Ghost"].is_null() || !at["/Ghost"]["active"].get<bool>()) continue;
    if (at["/Player/Boat:JetSkiControls"]["MissionAccomplished"].get<bool>()) break;
    const auto where = [&](const std::string& object, Vec3 local) {
      const json& o = at[object];
      const Quat turn = Quat::euler(o["rotation"][0].get<float>(), o["rotation"][1].get<float>(),
                                    o["rotation"][2].get<float>());
      return Vec3{o["position"][0].get<float>(), o["position"][1].get<float>(),
                  o["position"][2].get<float>()} +
             turn * local;
    };
    ++compared;
    const std::string context = "frame " + std::to_string(compared) + ": " + at.dump();
    ASSERT_LT(Vec3::distance(where("/Ghost", {}), where("/Player/Boat", {})), 0.01f) << context;
    // The rider's head and the bow, the parts a lean or a pitch moves most. The ride's pose
    // follows the frames and the track the steps, so in a frame that runs no step the ride
    // has moved on by a frame: a few centimetres at most, in a hard turn.
    for (const Vec3 point : {Vec3{0, 1.6f, -0.2f}, Vec3{0, 0.3f, 1.4f}}) {
      const float off = Vec3::distance(where("/Ghost/Model", point), where(ride, point));
      farthest = std::max(farthest, off);
      ASSERT_LT(off, 0.06f) << context;
    }
  }
  RecordProperty("farthest_apart_mm", static_cast<int>(std::lround(farthest * 1000)));
  // The race lasts longer than 25 s on this course: nearly every frame was compared.
  EXPECT_GT(compared, 25 * 60);
}

TEST(TimeTrialFiles, DamagedRecordsFileIsReportedKeptAsideAndReplaced) {
  ScratchDir scratch;
  const fs::path records = scratch / "prefs.records.txt";
  // The header line is right, but the course line holds a word where a number belongs and the
  // checksum does not fit the text. The warning expected below is the one about the checksum.
  writeBytes(records, "ringwake-records 1\ncourse 1 banana\ncrc32 00000000\n");
  const GameRun run =
      runGame({"--scene", "0", "--prefs", (scratch / "prefs.txt")},
              raceStart() + "{\"get\": [\"" + kTrial + "\", \"log\"]}\n" +
                  "{\"set\": \"/Player/Boat:RaceBot\", \"fields\": {\"enabled\": true}}\n" +
                  "{\"seconds\": 50}\n{\"get\": \"" + kTrial + "\"}\n");
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  const std::string warning = warningsOf(run, "Records file");
  EXPECT_NE(warning.find(records.string()), std::string::npos) << warning;
  EXPECT_NE(warning.find("checksum does not match"), std::string::npos) << warning;
  EXPECT_NE(warning.find("kept as"), std::string::npos) << warning;
  // Zero means that no best time is known. It is read before the bot starts driving, so it shows
  // the state left by the rejected file, and the later finish then counts as a new record.
  EXPECT_EQ(run.gets()[0][kTrial]["BestTime"], 0);
  EXPECT_TRUE(run.gets().back()[kTrial]["NewRecord"].get<bool>());
  // The player's bytes must survive unchanged under the new name, while the original path ends up
  // holding a file that parses.
  EXPECT_EQ(slurp(scratch / "prefs.records.txt.corrupt-1"),
            "ringwake-records 1\ncourse 1 banana\ncrc32 00000000\n");
  EXPECT_TRUE(TrialRecords::parse(slurp(records)).ok());
}

// A ghost of level 1 that drives straight ahead from the start line.
GhostTrack straightGhost(int level, int32_t time = 4000) {
  GhostTrack track;
  track.level = level;
  track.time = time;
  for (int i = 0; i < 500; ++i)
    track.samples.push_back({{0, 0, i * 0.4f}, Quat::identity(), Quat::identity(), {}});
  return track;
}

struct BadGhost {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;
  bool keptAside;  // a damaged file is set aside; a sound one of another run is left
};

class BadGhostFile : public ::testing::TestWithParam<BadGhost> {};

TEST_P(BadGhostFile, IsSkippedWithAWarningAndTheRaceGoesOn) {
  ScratchDir scratch;
  writeBytes(scratch / "prefs.records.txt", TrialRecords::serialize({{kLevel, {4000, {}}}}));
  const fs::path ghost = scratch / "prefs.ghost1.bin";
  GetParam().make(ghost);
  const GameRun run =
      runGame({"--scene", "0", "--prefs", (scratch / "prefs.txt")},
              raceStart() + "{\"seconds\": 2}\n{\"get\": [\"" + kTrial + "\", \"log\"]}\n");
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  const json trial = run.gets().back()[kTrial];
  EXPECT_FLOAT_EQ(trial["BestTime"].get<float>(), 40.f) << "the best time stays";
  EXPECT_FALSE(trial["GhostActive"].get<bool>());
  EXPECT_TRUE(trial["Ghost"].is_null());
  const std::string warning = warningsOf(run, "Ghost file");
  EXPECT_NE(warning.find(ghost.string()), std::string::npos) << run.log;
  EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;
  EXPECT_NE(warning.find("racing without a ghost"), std::string::npos) << warning;
  EXPECT_EQ(fs::exists(ghost.string() + ".corrupt-1"), GetParam().keptAside) << warning;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadGhostFile,
    ::testing::Values(
        BadGhost{"missing", [](const fs::path&) {}, "is missing", false},
        BadGhost{"truncated",
                 [](const fs::path& f) {
                   const std::string bytes = straightGhost(kLevel).encode();
                   writeBytes(f, bytes.substr(0, bytes.size() - 7));
                 },
                 "size does not match", true},
        BadGhost{"garbage", [](const fs::path& f) { writeBytes(f, std::string(600, 'g')); },
                 "is not a ghost file", true},
        BadGhost{"other_course",
                 [](const fs::path& f) { writeBytes(f, straightGhost(4).encode()); },
                 "is the ghost of course 4", true},
        BadGhost{"other_run",
                 [](const fs::path& f) { writeBytes(f, straightGhost(kLevel, 3917).encode()); },
                 "is the ghost of a run of 39.17 s, not of the best of 40.00 s", false},
        BadGhost{"other_format",
                 [](const fs::path& f) {
                   std::string bytes = straightGhost(kLevel).encode();
                   bytes[4] = 9;
                   writeBytes(f, bytes);
                 },
                 "format version 9", true},
        BadGhost{"a_folder", [](const fs::path& f) { fs::create_directory(f); }, "is a directory",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rw::reliability

namespace rw::reliability {
namespace {

// A race started, the lights out, the craft driven for `seconds`, then finished on the spot;
// the time trial read out.
std::string finishAfter(double seconds) {
  return "{\"set\": \"/Player/Boat:RaceBot\", \"fields\": {\"enabled\": true}}\n"
         "{\"seconds\": " +
         std::to_string(seconds) +
         "}\n"
         "{\"set\": \"/Player/Boat:JetSkiControls\", \"fields\": {\"MissionAccomplished\": true}}\n"
         "{\"frames\": 2}\n{\"get\": [\"" +
         kTrial + "\", \"log\"]}\n";
}

// Instance B starts a race having read a best of 40.00; instance A finishes faster and
// saves; B finishes slower than A (but under 40.00) and saves last. The best stays A's,
// with A's ghost, and the course neither of them raced is still there.
TEST(TimeTrialFiles, TwoCopiesOfTheGameKeepTheFasterBestWithItsGhost) {
  ScratchDir scratch;
  writeBytes(scratch / "prefs.records.txt",
             TrialRecords::serialize({{kLevel, {4000, {}}}, {6, {7000, {}}}}));
  writeBytes(scratch / "prefs.ghost1.bin", straightGhost(kLevel).encode());
  const std::vector<std::string> args = {"--scene", "0", "--prefs", (scratch / "prefs.txt")};
  GameSession b(args);
  const json started = b.play(raceStart() + "{\"get\": \"" + kTrial + "\"}\n");
  ASSERT_FALSE(started.is_null());
  EXPECT_FLOAT_EQ(started[kTrial]["BestTime"].get<float>(), 40.f);

  const GameRun a = runGame(args, raceStart() + finishAfter(2));
  ASSERT_EQ(a.exitStatus, 0) << a.describe();
  const json byA = a.gets().back()[kTrial];
  ASSERT_TRUE(byA["NewRecord"].get<bool>()) << a.describe();

  const json byB = b.play(finishAfter(5));
  const GameRun rest = b.finish();
  ASSERT_EQ(rest.exitStatus, 0) << rest.describe();
  ASSERT_FALSE(byB.is_null()) << rest.describe();
  EXPECT_GT(byB[kTrial]["LastTime"].get<float>(), byA["LastTime"].get<float>());
  EXPECT_FALSE(byB[kTrial]["NewRecord"].get<bool>()) << "A's best is better";
  EXPECT_EQ(byB[kTrial]["BestTime"], byA["LastTime"]) << "B's panel shows the best there is";

  const TrialRecords::ParseResult records =
      TrialRecords::parse(slurp(scratch / "prefs.records.txt"));
  ASSERT_TRUE(records.ok()) << records.error;
  EXPECT_EQ(records.courses.at(kLevel).time, toHundredths(byA["LastTime"].get<float>()));
  EXPECT_EQ(records.courses.at(6).time, 7000);
  std::string error;
  const auto ghost = GhostTrack::decode(slurp(scratch / "prefs.ghost1.bin"), error);
  ASSERT_TRUE(ghost) << error;
  EXPECT_EQ(ghost->time, records.courses.at(kLevel).time);
}

// A disk with room for the records but not for the ghost: the new best is kept, and the
// next race drops the old run's ghost rather than replay it as the new best's.
TEST(TimeTrialFiles, ANewBestWhoseGhostFoundNoRoomRacesWithoutAGhost) {
  ScratchDir scratch;
  SmallDisk disk(scratch / "data");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const fs::path dir = scratch / "data";
  writeBytes(dir / "prefs.records.txt", TrialRecords::serialize({{kLevel, {4000, {}}}}));
  writeBytes(dir / "prefs.ghost1.bin", straightGhost(kLevel).encode());
  // One page of room: the records' temporary fits, six seconds of a ghost (6.6 KB) do not.
  disk.fill(4096);
  const std::vector<std::string> args = {"--scene", "0", "--prefs", (dir / "prefs.txt")};
  const GameRun first = runGame(args, raceStart() + finishAfter(6));
  ASSERT_EQ(first.exitStatus, 0) << first.describe();
  const json finished = first.gets().back()[kTrial];
  EXPECT_TRUE(finished["NewRecord"].get<bool>());
  EXPECT_NE(warningsOf(first, "Could not save the ghost").find("No space left"), std::string::npos)
      << first.log;

  const GameRun next =
      runGame(args, raceStart() + "{\"seconds\": 1}\n{\"get\": [\"" + kTrial + "\", \"log\"]}\n");
  ASSERT_EQ(next.exitStatus, 0) << next.describe();
  const json racing = next.gets().back()[kTrial];
  EXPECT_EQ(racing["BestTime"], finished["LastTime"]);
  EXPECT_FALSE(racing["GhostActive"].get<bool>());
  EXPECT_TRUE(racing["Ghost"].is_null());
  EXPECT_NE(warningsOf(next, "Ghost file").find("is the ghost of a run of 40.00 s"),
            std::string::npos)
      << next.log;
}

// What copies of the game killed while saving left is gone at the next start; what a
// copy still running is writing, and files that are not the game's, stay.
TEST(TimeTrialFiles, StaleTemporariesAreRemovedAtTheStart) {
  ScratchDir scratch;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  const std::vector<std::string> stale = {
      "prefs.txt.tmp-" + dead + "-0", "prefs.records.txt.tmp-" + dead + "-3",
      "prefs.ghost1.bin.tmp-" + dead + "-4", "window.json.tmp-" + dead + "-0"};
  const std::vector<std::string> kept = {"prefs.txt.tmp-" + alive + "-0",
                                         "notes.txt.tmp-" + dead + "-0"};
  for (const auto& name : stale) writeBytes(scratch / name, "half a save");
  for (const auto& name : kept) writeBytes(scratch / name, "somebody's");
  const GameRun run = runGame({"--prefs", (scratch / "prefs.txt")}, "{\"frames\": 1}\n");
  ASSERT_EQ(run.exitStatus, 0) << run.describe();
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(scratch / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(slurp(scratch / name), "somebody's") << name;
  EXPECT_NE(run.log.find("Removed 4 temporary files"), std::string::npos) << run.log;
}

// Two copies of the game start races on the same damaged records file at the same time,
// again and again, then each finishes a course of its own: whichever sets the file aside,
// the other reads what it left. Neither ends up keeping its records in memory, the damaged
// file is kept exactly once, and both bests reach the file.
TEST(TimeTrialFiles, TwoCopiesStartingOnADamagedFileKeepItOnceAndBothBests) {
  const std::string damaged = "ringwake-records 1\ncourse 1 banana\ncrc32 00000000\n";
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir scratch;
    writeBytes(scratch / "prefs.records.txt", damaged);
    const std::vector<std::string> args = {"--scene", "0", "--prefs", (scratch / "prefs.txt")};
    GameSession first(args), second(args);
    // Each reads the records as its race starts, then finishes a course of its own.
    const std::string level1 = raceStart();
    std::string level2 = raceStart();
    level2.replace(level2.find("\"MenuManager.CurrentLevel\": 1"), 29,
                   "\"MenuManager.CurrentLevel\": 2");
    first.send(level1 + "{\"get\": \"log\"}\n");
    second.send(level2 + "{\"get\": \"log\"}\n");
    first.awaitGet();
    second.awaitGet();
    first.send(finishAfter(2));
    second.send(finishAfter(2));
    first.awaitGet();
    second.awaitGet();
    const GameRun one = first.finish(), two = second.finish();
    ASSERT_EQ(one.exitStatus, 0) << one.describe();
    ASSERT_EQ(two.exitStatus, 0) << two.describe();
    const std::string said = one.log + two.log;
    EXPECT_EQ(said.find("could not be moved aside"), std::string::npos) << said;
    EXPECT_EQ(said.find("kept in memory"), std::string::npos) << said;
    EXPECT_EQ(slurp(scratch / "prefs.records.txt.corrupt-1"), damaged);
    EXPECT_FALSE(fs::exists(scratch / "prefs.records.txt.corrupt-2"));
    const TrialRecords::ParseResult records =
        TrialRecords::parse(slurp(scratch / "prefs.records.txt"));
    ASSERT_TRUE(records.ok()) << records.error;
    EXPECT_EQ(records.courses.count(1), 1u);
    EXPECT_EQ(records.courses.count(2), 1u);
  }
}

}  // namespace
}  // namespace rw::reliability
