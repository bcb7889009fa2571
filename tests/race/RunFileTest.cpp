// Run files: what goes in comes out, held inputs cost a few bytes, and a file damaged or
// made up in any way is refused with a reason before anything is replayed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/Crc32.h"
#include "race/CourseTable.h"
#include "race/RunFile.h"

namespace rw::test {
namespace {

DriveInput buttons(bool w, bool right) {
  DriveInput in;
  in.keyW = w;
  in.TurnRightCheck = right;
  return in;
}

// A run of the last course with every kind of input: held buttons, keys, tilt readings
// changing every step, a steering mode the driving ignores, and holds longer than one count
// group can say.
RunFile sampleRun() {
  RunFile run;
  run.course = 9;
  run.courseHash = 0x0123456789abcdefull;
  run.simulation = (1u << 16) | 324;
  run.step = 0.02f;
  run.seed = 7;
  run.splits = {312, 1011, 1530};
  run.ringPlaces = {{1.5f, 0.f, 95.f}, {-20.25f, 0.f, 180.f}, {3.f, 0.f, 260.125f}};
  run.gatePlace = {10.f, 0.f, 700.f};
  for (int i = 0; i < 200; ++i) run.inputs.push_back(buttons(true, false));
  for (int i = 0; i < 9000; ++i) run.inputs.push_back(buttons(true, i % 5000 < 40));
  DriveInput all;
  all.keyW = all.keyS = all.keyA = all.keyD = true;
  all.SpeedCheck = all.DecelerateCheck = all.BrakeCheck = all.TurnLeftCheck = true;
  all.TurnRightCheck = true;
  run.inputs.push_back(all);
  for (int i = 0; i < 30; ++i) {
    DriveInput tilt;
    tilt.TiltCont = 1;
    tilt.SpeedCheck = true;
    tilt.tiltX = -0.8f + 0.05f * static_cast<float>(i);
    run.inputs.push_back(tilt);
  }
  DriveInput neither;
  neither.TiltCont = 7;
  neither.tiltX = 0.3f;  // read by no steering mode, so not kept
  neither.keyW = true;
  run.inputs.insert(run.inputs.end(), 300, neither);
  run.step = 0.01f;
  run.steps = static_cast<uint32_t>(run.inputs.size());
  run.time = static_cast<int32_t>(run.steps);  // hundredths at 0.01 s a step
  return run;
}

TEST(RunFile, WhatIsWrittenReadsBackAsTheInputsTheDrivingReads) {
  const RunFile run = sampleRun();
  ASSERT_LE(run.steps, runStepLimit(run.course, run.step));
  const std::string bytes = run.encode();
  std::string error;
  const std::optional<RunFile> back = RunFile::decode(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->course, run.course);
  EXPECT_EQ(back->courseHash, run.courseHash);
  EXPECT_EQ(back->simulation, run.simulation);
  EXPECT_EQ(back->step, run.step);
  EXPECT_EQ(back->seed, run.seed);
  EXPECT_EQ(back->time, run.time);
  EXPECT_EQ(back->steps, run.steps);
  EXPECT_EQ(back->splits, run.splits);
  ASSERT_EQ(back->ringPlaces.size(), run.ringPlaces.size());
  for (size_t i = 0; i < run.ringPlaces.size(); ++i)
    EXPECT_EQ(back->ringPlaces[i], run.ringPlaces[i]);
  EXPECT_EQ(back->gatePlace, run.gatePlace);
  ASSERT_EQ(back->inputs.size(), run.inputs.size());
  for (size_t i = 0; i < run.inputs.size(); ++i)
    ASSERT_EQ(back->inputs[i], keptInput(run.inputs[i])) << "step " << i;
  EXPECT_EQ(back->inputs.back().TiltCont, 2) << "any other steering mode reads as 2";
  EXPECT_EQ(back->inputs.back().tiltX, 0.f);
  EXPECT_EQ(back->encode(), bytes) << "a run file reads back to the same bytes";
}

TEST(RunFile, AHeldInputTakesAFewBytesHoweverLongItIsHeld) {
  RunFile run;
  run.course = 9;
  run.inputs.assign(5000, buttons(true, false));
  run.steps = 5000;
  const size_t header = RunFile{}.encode().size();
  // One record: the two bytes of keys and mode, and 5000 in two count groups.
  EXPECT_EQ(run.encode().size(), header + 4);
  run.inputs[2500].TurnRightCheck = true;
  EXPECT_EQ(run.encode().size(), header + 4 + 3 + 4) << "a one-step press between two holds";
}

// ---- Hostile files ---------------------------------------------------------------------

std::string withChecksum(std::string bytes) {
  const uint32_t crc = crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
  for (int i = 0; i < 4; ++i)
    bytes.at(bytes.size() - 4 + i) = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return bytes;
}

void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putFloat(std::string& b, size_t at, float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, sizeof v);
  put32(b, at, v);
}

// A small run of course 1 with two rings and three input records; offsets below are its.
RunFile smallRun() {
  RunFile run;
  run.course = 1;
  run.splits = {400, 900};
  run.ringPlaces = {{0, 0, 100}, {40, 0, 190}};
  run.gatePlace = {60, 0, 600};
  run.inputs.assign(100, buttons(true, false));
  DriveInput tilt;
  tilt.TiltCont = 1;
  tilt.tiltX = 0.25f;
  run.inputs.insert(run.inputs.end(), 50, tilt);
  run.inputs.insert(run.inputs.end(), 10, buttons(false, true));
  run.steps = 160;
  run.time = 320;
  return run;
}
constexpr size_t kRings = 40, kGate = kRings + 32, kInputLength = kGate + 12,
                 kInputs = kInputLength + 4;
// The records: [keys mode count] at kInputs, [keys mode count tilt] at +3, [keys mode count].
constexpr size_t kSecondRecord = kInputs + 3, kThirdRecord = kSecondRecord + 7;

// The inputs' length after a change in their bytes.
void relength(std::string& b) {
  put32(b, kInputLength, static_cast<uint32_t>(b.size() - 4 - kInputs));
}

struct Hostile {
  const char* what;
  std::function<void(std::string&)> damage;
  bool resealed;       // the checksum made to fit again, as a forger would
  const char* reason;  // a part of the reason given
};

TEST(RunFile, EveryDamagedOrMadeUpFileIsRefusedWithItsReason) {
  const std::string good = smallRun().encode();
  std::string error;
  ASSERT_TRUE(RunFile::decode(good, error)) << error;
  ASSERT_EQ(good.size(), kThirdRecord + 3 + 4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Hostile cases[] = {
      {"nothing", [](std::string& b) { b.clear(); }, false, "shorter than a run file's header"},
      {"cut short", [](std::string& b) { b.resize(50); }, false, "truncated"},
      {"too large", [](std::string& b) { b.append(RunFile::kMaxBytes, '\0'); }, false,
       "larger than"},
      {"not a run file", [](std::string& b) { b.at(0) = 'X'; }, false, "is not a run file"},
      {"another format", [](std::string& b) { b.at(4) = 2; }, true, "format version 2"},
      {"a flipped byte", [](std::string& b) { b.at(kInputs) ^= 0x10; }, false, "checksum"},
      {"a cut checksum", [](std::string& b) { b.back() ^= 1; }, false, "checksum"},
      {"no such course", [](std::string& b) { b.at(6) = 10; }, true, "names no course"},
      {"a step of zero", [](std::string& b) { putFloat(b, 20, 0); }, true, "physics step"},
      {"a step that is no number", [&](std::string& b) { putFloat(b, 20, nan); }, true,
       "physics step"},
      {"no steps", [](std::string& b) { put32(b, 32, 0); }, true, "clock allows"},
      {"longer than the clock", [](std::string& b) { put32(b, 32, runStepLimit(1, 0.02f) + 1); },
       true, "clock allows"},
      {"a time of no race", [](std::string& b) { put32(b, 28, 0xFFFFFFFFu); }, true,
       "no time of a race"},
      {"more rings than the course",
       [](std::string& b) { b.at(36) = static_cast<char>(courseRings(1).size() + 1); }, true,
       "more rings"},
      {"a stray byte", [](std::string& b) { b.insert(b.size() - 4, 1, '\0'); }, true,
       "size does not match"},
      {"a negative split", [](std::string& b) { put32(b, kRings, 0x80000000u); }, true, "split"},
      {"a place off every course",
       [](std::string& b) { putFloat(b, kGate + 4, std::numeric_limits<float>::infinity()); }, true,
       "on no course"},
      {"unknown mode bits", [](std::string& b) { b.at(kInputs + 1) |= 0x40; }, true,
       "cannot be read"},
      {"a steering mode of 3", [](std::string& b) { b.at(kInputs + 1) |= 0x06; }, true,
       "cannot be read"},
      {"a count of zero", [](std::string& b) { b.at(kThirdRecord + 2) = 0; }, true,
       "not written as a run file"},
      {"a count with an empty top group",
       [](std::string& b) {
         b.at(kThirdRecord + 2) = static_cast<char>(0x8A);
         b.insert(kThirdRecord + 3, 1, '\0');
         relength(b);
       },
       true, "not written as a run file"},
      // 2^32 - 1 steps in five groups: a reader that unpacked first would fill memory.
      {"a count past the clock",
       [](std::string& b) {
         b.replace(kThirdRecord + 2, 1, std::string("\xff\xff\xff\xff\x0f", 5));
         relength(b);
       },
       true, "more than its 160 steps"},
      {"a count of six groups",
       [](std::string& b) {
         b.replace(kThirdRecord + 2, 1, std::string("\x81\x80\x80\x80\x80\x00", 6));
         relength(b);
       },
       true, "step count cut short"},
      {"a tilt that is no number", [&](std::string& b) { putFloat(b, kSecondRecord + 3, nan); },
       true, "no device gives"},
      {"a tilt of a thousand g", [](std::string& b) { putFloat(b, kSecondRecord + 3, 1000.f); },
       true, "no device gives"},
      {"inputs short of the steps", [](std::string& b) { put32(b, 32, 170); }, true,
       "160 of its 170 steps"},
      {"a record cut short",
       [](std::string& b) {
         b.erase(b.size() - 5, 1);
         relength(b);
       },
       true, "cut short"},
  };
  for (const Hostile& h : cases) {
    std::string bytes = good;
    h.damage(bytes);
    if (h.resealed) bytes = withChecksum(bytes);
    std::string why;
    EXPECT_FALSE(RunFile::decode(bytes, why)) << h.what;
    EXPECT_NE(why.find(h.reason), std::string::npos) << h.what << ": " << why;
  }
}

TEST(RunFile, TheStepLimitIsTheCoursesClock) {
  // 40 s and level 3's ten at 0.02 s a step, and the step the last frame may end on.
  EXPECT_EQ(runStepLimit(3, 0.02f), 2501u);
  EXPECT_EQ(runStepLimit(0, 0.02f), 2001u);
  EXPECT_EQ(runStepLimit(10, 0.02f), 0u);
}

}  // namespace
}  // namespace rw::test
