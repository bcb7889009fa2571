// The medals of the ten courses: each course's author run (shipped with the game as a run
// file) still verifies to the author time the course table names, which sets the medals,
// and is refused once its course changes; and a newcomer's line (full throttle, straight at
// the next ring, never a brake) is no medal run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "CourseRace.h"
#include "NaiveLine.h"
#include "app/GameData.h"
#include "app/RunVerifier.h"
#include "platform/scene/SceneFiles.h"
#include "race/AuthorRun.h"
#include "race/CourseTable.h"
#include "race/RunRecorder.h"
#include "tests/race/AuthorRuns.h"

namespace rw::test {
namespace {

using courselab::CourseRace;
using courselab::CourseRunResult;

const char* const kMedalNames[] = {"none", "bronze", "silver", "gold", "wake"};

// After each medal the next harder one is raced for, at its time; nothing once the wake
// medal is held, nor on a level with no medals.
TEST(CourseMedals, TheNextMedalIsTheOneAboveTheMedalHeldAtItsTime) {
  const int level = 3;
  const MedalTimes times = courseMedalTimes(level);
  struct Case {
    int level;
    Medal held;
    Medal next;
    float seconds;
    const char* name;
  };
  const Case cases[] = {
      {level, Medal::None, Medal::Bronze, times.bronze, "Bronze"},
      {level, Medal::Bronze, Medal::Silver, times.silver, "Silver"},
      {level, Medal::Silver, Medal::Gold, times.gold, "Gold"},
      {level, Medal::Gold, Medal::Wake, times.wake, "Wake"},
      {level, Medal::Wake, Medal::None, 0, ""},
      {kCourseCount, Medal::None, Medal::None, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " held " + medalName(c.held));
    const MedalTarget target = nextMedalTarget(c.level, c.held);
    EXPECT_EQ(target.medal, c.next);
    EXPECT_EQ(target.seconds, c.seconds);
    EXPECT_STREQ(medalName(target.medal), c.name);
  }
  EXPECT_GT(times.bronze, times.wake);
}

TEST(CourseMedals, MedalTimesAreTheAuthorTimeAndFixedSharesSlowerRoundedUpToTheTenth) {
  struct Case {
    float author;
    MedalTimes want;  // bronze, silver, gold, wake
  };
  const Case cases[] = {
      {20.f, {28.0f, 23.0f, 21.0f, 20.f}},
      {21.46f, {30.1f, 24.7f, 22.6f, 21.46f}},
      {58.78f, {82.3f, 67.6f, 61.8f, 58.78f}},
      {0.f, {}},
  };
  for (const Case& c : cases) {
    const MedalTimes got = medalTimesFor(c.author);
    for (int i = 0; i < kMedalCount; ++i)
      EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.author << " s, medal " << kMedalNames[i + 1];
  }
  for (int level = 0; level < kCourseCount; ++level)
    EXPECT_EQ(courseMedalTimes(level).wake, courseFor(level)->authorTime) << "level " << level;
}

// Each shipped author run verifies as the game verifies any run (ringwake --verify): valid,
// on its own course, in the author time the course table names to the hundredth; raced
// again through the craft's own input it touches nothing on the way.
TEST(CourseMedals, EveryAuthorRunStillReachesItsCoursesAuthorTime) {
  CourseRace race;
  app::RunVerifier verifier(race.engine());
  for (int level = 0; level < kCourseCount; ++level) {
    std::string error;
    const auto bytes = authorRunBytes(level, error);
    ASSERT_TRUE(bytes) << error;
    const app::RunVerdict verdict = verifier.verify(*bytes);
    EXPECT_TRUE(verdict.valid()) << "level " << level << ": " << verdict.line();
    EXPECT_EQ(verdict.course, level);
    EXPECT_EQ(verdict.time, std::lround(courseFor(level)->authorTime * 100)) << verdict.line();
    EXPECT_GE(verdict.rings, courseRingQuota(level)) << verdict.line();
    // The author's ghost the game ships is the one this replay made: the craft where it was
    // and how it was turned at every step (how the hull rides the waves on top of that
    // follows the water's clock, not the run).
    const std::shared_ptr<AuthorRun> author =
        AuthorRun::read(std::filesystem::path(RINGWAKE_AUTHOR_RUNS), level, error);
    ASSERT_TRUE(author) << error;
    const auto replayed = GhostTrack::decode(verdict.ghost, error);
    ASSERT_TRUE(replayed) << error;
    ASSERT_EQ(author->ghost.samples.size(), replayed->samples.size()) << "level " << level;
    EXPECT_EQ(author->ghost.time, replayed->time) << "level " << level;
    size_t apart = 0;
    for (size_t i = 0; i < replayed->samples.size(); ++i) {
      const GhostPose &a = author->ghost.samples[i], &b = replayed->samples[i];
      if (std::memcmp(&a.position, &b.position, sizeof a.position) != 0 ||
          std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) != 0)
        ++apart;
    }
    EXPECT_EQ(apart, 0u) << "level " << level << ": the shipped ghost is not its run's";
    const auto run = authorRun(level, error);
    ASSERT_TRUE(run) << error;
    const CourseRunResult r = race.race(level, std::make_shared<RunReplay>(run->inputs));
    EXPECT_TRUE(r.finished) << "level " << level;
    EXPECT_EQ(r.knocks, 0) << "level " << level;
    ASSERT_TRUE(r.run) << "level " << level;
    EXPECT_EQ(r.run->encode(), *bytes) << "level " << level << ": raced again, another run";
  }
}

// A course changed under its author run: with a rock of the first course moved a few
// centimetres the run is refused as a run of another version of the course; with the rock
// only drawn larger (how it looks, not what the craft meets) it still verifies.
// An author run is raced only as its run and its ghost together: a file missing or damaged,
// or a ghost of another run, and there is none (the level selection's choice then races the
// best's ghost).
TEST(CourseMedals, AnAuthorRunIsReadWithItsGhostOrNotAtAll) {
  namespace fs = std::filesystem;
  const fs::path shipped = RINGWAKE_AUTHOR_RUNS;
  struct Case {
    const char* change;
    std::function<void(const fs::path&)> apply;
    const char* reason;
  };
  const Case cases[] = {
      {"as shipped", [](const fs::path&) {}, ""},
      {"no ghost", [](const fs::path& d) { fs::remove(d / "Level0.ghost"); }, "cannot be read"},
      {"the ghost of course 2",
       [&](const fs::path& d) {
         fs::copy_file(shipped / "Level1.ghost", d / "Level0.ghost",
                       fs::copy_options::overwrite_existing);
       },
       "are not of one run of that course"},
      {"a run byte flipped",
       [](const fs::path& d) {
         std::string bytes;
         {
           std::ifstream in(d / "Level0.run", std::ios::binary);
           bytes.assign(std::istreambuf_iterator<char>(in), {});
         }
         bytes[100] = static_cast<char>(bytes[100] ^ 0x10);
         std::ofstream(d / "Level0.run", std::ios::binary | std::ios::trunc) << bytes;
       },
       "the run file"},
  };
  for (const Case& c : cases) {
    const fs::path dir = fs::path(::testing::TempDir()) / "author-runs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"Level0.run", "Level0.ghost"})
      fs::copy_file(shipped / name, dir / name);
    c.apply(dir);
    std::string error;
    const auto author = AuthorRun::read(dir, 0, error);
    EXPECT_EQ(static_cast<bool>(author), *c.reason == 0) << c.change << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.change << ": " << error;
    fs::remove_all(dir);
  }
}

TEST(CourseMedals, AnAuthorRunIsRefusedOnceItsCourseChanges) {
  namespace fs = std::filesystem;
  struct Case {
    const char* change;
    void (*apply)(nlohmann::json& rock);
    bool valid;
  };
  const Case cases[] = {
      {"the rock moved 5 cm",
       [](nlohmann::json& rock) { rock["position"][0] = rock["position"][0].get<double>() + 0.05; },
       false},
      {"the rock drawn larger", [](nlohmann::json& rock) { rock["children"][0]["scale"][1] = 1.5; },
       true},
  };
  std::string error;
  const auto bytes = authorRunBytes(0, error);
  ASSERT_TRUE(bytes) << error;
  const fs::path shipped = app::assetDir() / "templates";
  for (const Case& c : cases) {
    const fs::path dir = fs::path(::testing::TempDir()) / "changed-course-templates";
    fs::remove_all(dir);
    fs::copy(shipped, dir, fs::copy_options::recursive);
    nlohmann::json course = nlohmann::json::parse(std::ifstream(dir / "Level0.json"));
    nlohmann::json* rock = nullptr;
    for (nlohmann::json& group : course["children"])
      if (group.value("name", "") == "Obstacles") rock = &group["children"][0];
    ASSERT_TRUE(rock) << "the first course has no rock";
    c.apply(*rock);
    std::ofstream(dir / "Level0.json") << course.dump(1);
    CourseRace race;  // sets the shipped templates up, so the changed ones go in after it
    scene::setDefaultTemplateDir(dir);
    const app::RunVerdict verdict = app::RunVerifier(race.engine()).verify(*bytes);
    scene::setDefaultTemplateDir(shipped);
    fs::remove_all(dir);
    EXPECT_EQ(verdict.valid(), c.valid) << c.change << ": " << verdict.line();
    if (!c.valid) {
      EXPECT_EQ(verdict.outcome, app::RunVerdict::Outcome::Refused) << c.change;
      EXPECT_EQ(verdict.reason,
                "the run was played on another version of course 0: its data is not this game's")
          << c.change;
    }
  }
}

// The newcomer's line finishes the first five courses; it earns at most silver anywhere and
// at most bronze on the last five; the time it has to spare falls from course to course, in
// seconds and as a share of the clock, to under a tenth of the clock on the last (or it does
// not finish there). Prints the courses' table beside the author runs'.
TEST(CourseMedals, TheNewcomersLineIsNoMedalRunAndItsSpareTimeFallsFromCourseToCourse) {
  CourseRace race;
  std::printf(
      "| course | author (wake) | gold | silver | bronze | newcomer's line | its medal | spare, "
      "share of the clock |\n|---|---|---|---|---|---|---|---|\n");
  float lastSpare = 1e9f, lastShare = 1e9f;
  for (int level = 0; level < kCourseCount; ++level) {
    const CourseRunResult r = race.race(level, std::make_shared<courselab::NaiveLine>());
    const MedalTimes m = courseMedalTimes(level);
    const Medal medal = r.finished ? medalFor(level, r.time) : Medal::None;
    const float share = r.timeLeft / r.clock;
    char time[32] = "fails", spare[48] = "-";
    if (r.finished) {
      std::snprintf(time, sizeof time, "%.2f s", r.time);
      std::snprintf(spare, sizeof spare, "%.2f s, %.0f %%", r.timeLeft, 100 * share);
    }
    std::printf("| %d | %.2f s | %.1f s | %.1f s | %.1f s | %s | %s | %s |\n", level + 1, m.wake,
                m.gold, m.silver, m.bronze, time, kMedalNames[static_cast<int>(medal)], spare);
    if (level < 5) {
      EXPECT_TRUE(r.finished) << "level " << level;
    }
    EXPECT_LE(static_cast<int>(medal), static_cast<int>(level < 5 ? Medal::Silver : Medal::Bronze))
        << "level " << level << ": " << r.time << " s";
    if (!r.finished) {
      EXPECT_EQ(level, kCourseCount - 1) << "only the last course may stop the line";
      continue;
    }
    EXPECT_LT(r.timeLeft, lastSpare) << "level " << level << " leaves more seconds";
    EXPECT_LT(share, lastShare) << "level " << level << " leaves a larger share";
    lastSpare = r.timeLeft;
    lastShare = share;
    if (level == 0) {
      EXPECT_GE(share, 1.f / 3.f) << "the first course is generous";
    }
    if (level == kCourseCount - 1) {
      EXPECT_LT(share, 0.1f) << "the last course is tight";
    }
  }
}

}  // namespace
}  // namespace rw::test
