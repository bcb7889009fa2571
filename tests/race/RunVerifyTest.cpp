// Runs anyone can verify: races driven by the demo driver at every frame rate are one run,
// byte for byte, and replay to their own hundredth; a damaged file is refused, a forged one
// never pays; files of other simulations or course versions, or longer than the clock, are
// refused before anything is replayed; one engine verifies run after run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "app/RunVerifier.h"
#include "platform/core/Crc32.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/SaveFiles.h"
#include "platform/input/Input.h"
#include "platform/render/AnimationClip.h"
#include "race/CourseTable.h"
#include "race/GhostTrack.h"
#include "race/JetSkiControls.h"
#include "race/RaceBot.h"
#include "race/RaceState.h"
#include "race/RunFile.h"
#include "race/RunRecorder.h"

namespace rw::test {
namespace {

using app::RunVerdict;
using Outcome = RunVerdict::Outcome;

// How long each frame of a race lasts.
struct Pace {
  const char* name;
  std::function<float(long frame)> dt;
};

const Pace kPaces[] = {
    {"30 fps", [](long) { return 1.f / 30; }},
    {"60 fps", [](long) { return 1.f / 60; }},
    {"144 fps", [](long) { return 1.f / 144; }},
    // A machine that stutters: frames from a two-hundredth to a tenth of a second.
    {"uneven", [](long f) {
       static const float kFrames[] = {1.f / 30, 1.f / 90, 1.f / 45, 1.f / 200, 0.1f, 1.f / 61};
       return kFrames[f % 6];
     }}};

class RunVerify : public ::testing::Test {
 protected:
  void SetUp() override {
    LogRecord::instance().setEcho(false);
    std::string error;
    ASSERT_TRUE(app::setUpEngine(engine, app::Options{}, error)) << error;
  }
  void TearDown() override { LogRecord::instance().setEcho(true); }

  // The demo driver's race on a course at a pace; the run file the time trial kept.
  std::string race(int level, const Pace& pace) {
    engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()));
    MenuManagerState::CurrentLevel = level;
    MenuManagerState::CurrentRings = courseRingQuota(level);
    EXPECT_TRUE(engine.loadSceneNow(std::to_string(scenes::Race)));
    auto* craft = engine.findComponent<JetSkiControls>();
    if (!craft) return {};
    craft->object().getComponent<RaceBot>()->setEnabled(true);
    for (long frame = 0; frame < 200000 && !craft->result().won(); ++frame) {
      // The hint cards of the first course wait for a tap each.
      engine.input().feedMouseButton(0, !craft->StartGame && frame % 2 == 0);
      engine.frame(pace.dt(frame));
      if (craft->result().lost()) break;
    }
    engine.input().feedMouseButton(0, false);
    // The time trial keeps the run with the record, at the end of the winning frame.
    engine.frame(pace.dt(0));
    EXPECT_TRUE(craft->result().won()) << "level " << level << " at " << pace.name;
    const SaveFiles::Read read = engine.saves().read(RunFile::fileName(level));
    EXPECT_EQ(read.kind, SaveFiles::Read::Kind::Contents);
    return read.bytes;
  }

  RunVerdict verify(const std::string& bytes) { return app::RunVerifier(engine).verify(bytes); }

  Engine engine;
};

TEST_F(RunVerify, RunsRecordedAtEveryFrameRateAreOneRunAndVerifyToTheirHundredth) {
  for (int level : {0, 4, 9}) {
    std::string first;
    for (const Pace& pace : kPaces) {
      const std::string bytes = race(level, pace);
      std::string error;
      const std::optional<RunFile> run = RunFile::decode(bytes, error);
      ASSERT_TRUE(run) << error;
      const RunVerdict v = verify(bytes);
      EXPECT_EQ(v.outcome, Outcome::Valid)
          << "level " << level << " at " << pace.name << ": " << v.reason;
      EXPECT_EQ(v.time, run->time) << pace.name;
      EXPECT_EQ(v.splits, run->splits) << pace.name;
      EXPECT_GE(v.rings, courseRingQuota(level));
      EXPECT_EQ(v.exitStatus(), 0);
      // The time is the run's steps times the step, whatever the frames were.
      EXPECT_EQ(run->time, RunRecorder::hundredths(run->steps, run->step));
      if (first.empty())
        first = bytes;
      else
        EXPECT_EQ(bytes, first) << "level " << level << " at " << pace.name
                                << " is not the same run as at " << kPaces[0].name;
    }
  }
}

// ---- Damaged and forged files ------------------------------------------------------------

std::string resealed(std::string b) {
  const uint32_t crc = crc32(std::string_view(b).substr(0, b.size() - 4));
  for (int i = 0; i < 4; ++i) b.at(b.size() - 4 + i) = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return b;
}

// Offsets in a run file with k rings (RunFile.h).
size_t ringAt(size_t i) { return 40 + 16 * i; }
size_t gateAt(size_t k) { return 40 + 16 * k; }
size_t inputsAt(size_t k) { return 56 + 16 * k; }

// The offset of the first input record whose keys and mode bytes pass `wanted` and that
// holds for at least `steps` steps.
size_t recordWhere(const std::string& b, size_t k, uint32_t steps,
                   const std::function<bool(uint8_t keys, uint8_t mode)>& wanted) {
  size_t at = inputsAt(k);
  while (at + 3 <= b.size() - 4) {
    const auto keys = static_cast<uint8_t>(b.at(at)), mode = static_cast<uint8_t>(b.at(at + 1));
    size_t i = at + 2;
    uint32_t count = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<uint8_t>(b.at(i++));
      count |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) break;
    }
    if (((mode >> 1) & 3) == 1) i += 4;
    if (count >= steps && wanted(keys, mode)) return at;
    at = i;
  }
  ADD_FAILURE() << "no such input record";
  return inputsAt(k);
}

// What a changed byte changes.
enum class Changes { Identity, Claim, Inputs };

struct Flip {
  const char* part;
  std::function<size_t(const std::string& bytes, size_t rings)> offset;
  uint8_t mask;
  Changes changes;
  // With the checksum made to fit again (a forger's file): what the verifier makes of it.
  Outcome forged;
  const char* reason;  // a part of its reason; empty: any
};

TEST_F(RunVerify, AFlippedByteIsRefusedAndAForgedOneNeverPays) {
  const std::string good = race(3, kPaces[1]);
  std::string error;
  const std::optional<RunFile> run = RunFile::decode(good, error);
  ASSERT_TRUE(run) << error;
  const size_t k = run->splits.size();
  auto fixed = [](size_t at) { return [at](const std::string&, size_t) { return at; }; };
  const Flip flips[] = {
      {"format version", fixed(4), 0x02, Changes::Identity, Outcome::Refused, "format"},
      {"course", fixed(6), 0x01, Changes::Identity, Outcome::Refused, "course"},
      {"course hash", fixed(11), 0x10, Changes::Identity, Outcome::Refused,
       "another version of course 3"},
      {"simulation", fixed(18), 0x01, Changes::Identity, Outcome::Refused, "simulation"},
      {"physics step", fixed(21), 0x04, Changes::Identity, Outcome::Invalid, "its inputs"},
      {"claimed time", fixed(28), 0x01, Changes::Claim, Outcome::Invalid, "not the claimed"},
      {"steps", fixed(32), 0x01, Changes::Claim, Outcome::Refused, "steps"},
      {"rings passed", fixed(36), 0x02, Changes::Claim, Outcome::Refused, "rings"},
      {"first split", [](const std::string&, size_t) { return ringAt(0); }, 0x01, Changes::Claim,
       Outcome::Invalid, "ring 1"},
      {"last split", [](const std::string&, size_t n) { return ringAt(n - 1) + 1; }, 0x01,
       Changes::Claim, Outcome::Invalid, "not at the claimed"},
      {"place at a ring", [](const std::string&, size_t n) { return ringAt(n / 2) + 6; }, 0x01,
       Changes::Claim, Outcome::Invalid, "passes ring"},
      {"place at the gate", [](const std::string&, size_t n) { return gateAt(n) + 9; }, 0x01,
       Changes::Claim, Outcome::Invalid, "reaches the gate at"},
      {"input length", [](const std::string&, size_t n) { return inputsAt(n) - 4; }, 0x01,
       Changes::Inputs, Outcome::Refused, "size"},
      // The driver's accelerator held for a second or more, let go.
      {"held accelerator",
       [](const std::string& b, size_t n) {
         return recordWhere(b, n, 50, [](uint8_t keys, uint8_t) { return keys & 0x10; });
       },
       0x10, Changes::Inputs, Outcome::Invalid, ""},
      // A turn held for a tenth of a second, with the steering switched to neither mode.
      {"steering mode",
       [](const std::string& b, size_t n) {
         return recordWhere(
                    b, n, 5,
                    [](uint8_t keys, uint8_t mode) { return (keys & 0x80) || (mode & 1); }) +
                1;
       },
       0x04, Changes::Inputs, Outcome::Invalid, ""},
      {"step count", [](const std::string&, size_t n) { return inputsAt(n) + 2; }, 0x01,
       Changes::Inputs, Outcome::Refused, "step"},
  };
  for (const Flip& f : flips) {
    const size_t at = f.offset(good, k);
    ASSERT_LT(at, good.size() - 4) << f.part;
    std::string flipped = good;
    flipped.at(at) = static_cast<char>(flipped.at(at) ^ f.mask);
    const RunVerdict damaged = verify(flipped);
    EXPECT_EQ(damaged.outcome, Outcome::Refused) << f.part;
    // The format is read before the checksum, whose place a later format may move.
    const char* why = at == 4 ? "format version" : "checksum";
    EXPECT_NE(damaged.reason.find(why), std::string::npos) << f.part << ": " << damaged.reason;
    EXPECT_EQ(damaged.exitStatus(), 2);
    const RunVerdict forged = verify(resealed(flipped));
    EXPECT_EQ(forged.outcome, f.forged) << f.part << ": " << forged.reason;
    // Changed inputs fail however the race they drive goes wrong: no reason is asked of them.
    if (*f.reason) {
      EXPECT_NE(forged.reason.find(f.reason), std::string::npos) << f.part << ": " << forged.reason;
    }
    EXPECT_FALSE(forged.valid()) << f.part;
    // A changed claim is caught against the time the inputs really give, the run's own; a
    // changed input gives a time of its own, never the claim.
    if (forged.time && f.changes == Changes::Claim) {
      EXPECT_EQ(*forged.time, run->time) << f.part;
    }
    if (forged.time && f.changes == Changes::Inputs) {
      EXPECT_NE(*forged.time, run->time) << f.part;
    }
  }
  // The checksum itself.
  std::string cut = good;
  cut.back() = static_cast<char>(cut.back() ^ 1);
  EXPECT_EQ(verify(cut).outcome, Outcome::Refused);
  // The seed is the one part a forger may change freely: the race draws no random numbers,
  // so the inputs give the very same run.
  std::string reseeded = good;
  reseeded.at(24) = static_cast<char>(reseeded.at(24) ^ 0x40);
  const RunVerdict again = verify(resealed(reseeded));
  EXPECT_TRUE(again.valid()) << again.reason;
  EXPECT_EQ(again.time, run->time);
}

// ---- Refused before replay -----------------------------------------------------------------

TEST_F(RunVerify, FilesPastTheBoundsAreRefusedWithoutAFrame) {
  RunFile run;
  run.course = 1;
  run.step = 0.02f;
  run.simulation = RunRecorder::simulationVersion();
  const uint32_t limit = runStepLimit(1, 0.02f);
  DriveInput speed;
  speed.SpeedCheck = true;
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"longer than the clock",
       [&] {
         RunFile r = run;
         r.inputs.assign(limit + 1, speed);
         r.steps = limit + 1;
         return r.encode();
       },
       "the course's clock allows"},
      {"larger than a run file may be", [&] { return std::string(RunFile::kMaxBytes + 1, 'R'); },
       "larger than"},
      {"a count past the clock",
       [&] {
         RunFile r = run;
         r.inputs.assign(limit, speed);
         r.steps = limit;
         std::string b = r.encode();
         // The one record's count, two groups for the clock's steps, made 2^32 - 1.
         b.replace(inputsAt(0) + 2, 2, std::string("\xff\xff\xff\xff\x0f", 5));
         const uint32_t length = static_cast<uint32_t>(b.size() - 4 - inputsAt(0));
         for (int i = 0; i < 4; ++i)
           b.at(inputsAt(0) - 4 + i) = static_cast<char>(length >> (8 * i));
         return resealed(b);
       },
       "more than its"},
      {"another simulation",
       [&] {
         RunFile r = run;
         r.simulation = RunRecorder::simulationVersion() + (1u << 16);
         r.inputs.assign(100, speed);
         r.steps = 100;
         return r.encode();
       },
       "recorded by simulation"},
  };
  for (const Case& c : cases) {
    const uint64_t frames = engine.time().frameCount;
    const RunVerdict v = verify(c.bytes());
    EXPECT_EQ(v.outcome, Outcome::Refused) << c.what;
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    EXPECT_EQ(engine.time().frameCount, frames) << c.what << ": refused only after a replay";
  }
}

TEST_F(RunVerify, AReplayStopsAtTheClock) {
  // A run that dawdles: the release's inputs, then nothing held until the clock is out.
  std::string error;
  std::optional<RunFile> run = RunFile::decode(race(1, kPaces[1]), error);
  ASSERT_TRUE(run) << error;
  const uint32_t limit = runStepLimit(1, run->step);
  run->inputs.resize(limit);
  for (size_t i = 40; i < run->inputs.size(); ++i) run->inputs[i] = DriveInput{};
  run->steps = limit;
  const uint64_t frames = engine.time().frameCount;
  const RunVerdict v = verify(run->encode());
  EXPECT_EQ(v.outcome, Outcome::Invalid);
  EXPECT_NE(v.reason.find("the clock runs out"), std::string::npos) << v.reason;
  EXPECT_EQ(v.exitStatus(), 1);
  EXPECT_FALSE(v.time);
  // The replay went no further than the clock and the lights before it.
  EXPECT_LE(v.raceSeconds, kCourseBaseTime + courseFor(1)->timeBonus + 2 * run->step);
  EXPECT_LT(engine.time().frameCount - frames, uint64_t{limit} + 60);
}

// ---- One engine, run after run ------------------------------------------------------------

TEST_F(RunVerify, OneEngineVerifiesRunAfterRunAndGivesBackWhatItBorrowed) {
  const std::string fast = race(2, kPaces[1]);
  std::string forged = fast;
  forged.at(28) = static_cast<char>(forged.at(28) ^ 0x03);
  forged = resealed(forged);
  // What the engine holds before: a player's progress, a step and seed of its own.
  engine.setPrefs(std::make_unique<PreferenceStore>(PreferenceStore::inMemory()));
  engine.prefs().setInt(prefkeys::LevelsCompleted, 1);
  engine.time().fixedDeltaTime = 0.025f;
  Random::setSeed(77);
  const int32_t firstDraw = Random::range(0, 1000000);
  MenuManagerState::CurrentLevel = 6;
  MenuManagerState::CurrentRings = 3;
  const Outcome expected[] = {Outcome::Valid, Outcome::Invalid, Outcome::Valid, Outcome::Valid};
  const std::string* files[] = {&fast, &forged, &fast, &fast};
  std::vector<RunVerdict> verdicts;
  for (int i = 0; i < 4; ++i) {
    verdicts.push_back(verify(*files[i]));
    EXPECT_EQ(verdicts.back().outcome, expected[i])
        << "run " << i << ": " << verdicts.back().reason;
  }
  EXPECT_EQ(verdicts[0].line(), verdicts[2].line());
  EXPECT_EQ(verdicts[0].line(), verdicts[3].line());
  // The replays finished course 2, but the player's progress is as it was; so are the
  // step, the seed and the level chosen.
  EXPECT_EQ(engine.prefs().getInt(prefkeys::LevelsCompleted), 1);
  EXPECT_FALSE(engine.saves().read(RunFile::fileName(2)).kind == SaveFiles::Read::Kind::Contents)
      << "a replay keeps no record of its own";
  EXPECT_EQ(engine.time().fixedDeltaTime, 0.025f);
  EXPECT_EQ(Random::range(0, 1000000), firstDraw);
  EXPECT_EQ(MenuManagerState::CurrentLevel, 6);
  EXPECT_EQ(MenuManagerState::CurrentRings, 3);
}

TEST_F(RunVerify, AValidRunGivesItsGhost) {
  const std::string bytes = race(5, kPaces[0]);
  std::string error;
  const std::optional<RunFile> run = RunFile::decode(bytes, error);
  ASSERT_TRUE(run) << error;
  const RunVerdict v = verify(bytes);
  ASSERT_TRUE(v.valid()) << v.reason;
  const std::optional<GhostTrack> ghost = GhostTrack::decode(v.ghost, error);
  ASSERT_TRUE(ghost) << error;
  EXPECT_EQ(ghost->level, 5);
  // A pose at every step of the run: the start line first, then where each step left it.
  ASSERT_EQ(ghost->samples.size(), run->steps);
  EXPECT_EQ(ghost->samples.front().position, kCourseStart);
  EXPECT_LT(Vec3::distance(ghost->samples.back().position, run->gatePlace), 1.f);
}

// A ring rises into place by frames (its animation moves its own object, trigger and all), so
// the craft must never be able to reach a ring before it stands still: the next ring stands
// further from the one just passed than the craft goes at top speed while it rises.
TEST_F(RunVerify, NoRingCanBeReachedWhileItRises) {
  const auto rise = engine.assets().find<AnimationClip>("RingRise");
  ASSERT_TRUE(rise);
  constexpr float kTopSpeed = 25.1f, kHullHalfLength = 1.6f, kRingHalfDepth = 0.75f;
  const float reach = kTopSpeed * rise->length() + kHullHalfLength + kRingHalfDepth;
  for (int level = 0; level < kCourseCount; ++level) {
    const std::vector<CoursePlace> rings = courseRings(level);
    for (size_t i = 1; i < rings.size(); ++i)
      EXPECT_GT(Vec3::distance(rings[i - 1].position, rings[i].position), reach)
          << "level " << level << ", ring " << i + 1;
  }
}

TEST_F(RunVerify, TheVerdictLineIsTheContractsLine) {
  const RunVerdict v = verify(race(0, kPaces[1]));
  ASSERT_TRUE(v.valid()) << v.reason;
  const std::string line = v.line();
  size_t at = 0;
  for (const char* key : {"\"course\":0", "\"claimed\":", "\"time\":", "\"rings\":", "\"splits\":[",
                          "\"valid\":true", "\"reason\":\"\""}) {
    const size_t found = line.find(key, at);
    EXPECT_NE(found, std::string::npos) << key << " in " << line;
    at = found;
  }
  RunVerdict unread;
  unread.reason = "the run file is not a run file";
  EXPECT_EQ(unread.line(),
            "{\"course\":-1,\"claimed\":null,\"time\":null,\"rings\":0,\"splits\":[],"
            "\"valid\":false,\"reason\":\"the run file is not a run file\"}");
}

}  // namespace
}  // namespace rw::test
