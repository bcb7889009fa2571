// RunFiles: real run files for the board's tests, recorded by the game itself: its
// executable plays the race headless with the demo driver at the wheel and keeps the
// finished run's file beside its records, as a player's game does. The driver sets off a
// different number of frames after the lights in each, so no two files are one run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "race/RunFile.h"

namespace rw::test {

struct RecordedRun {
  int course = 0;   // the level, 0 to 9, as run files and the board number courses
  double time = 0;  // seconds, as the file claims
  std::string file;
};

// A run of course `course` with the driver setting off `waitFrames` frames after the
// lights, in a race of `rings` rings (0: the course's quota); throws std::runtime_error
// when the game kept no run.
RecordedRun recordRun(int course, int waitFrames, int rings = 0);

// Runs recorded once per test program (several games at a time): every course, six runs
// each after different waits (the first six that reach the gate), in course order.
const std::vector<RecordedRun>& recordedRuns();

// A sound file of course 0 whose inputs take the craft through the finish gate short of
// the course's ring quota: full throttle, a touch of right turn at the start (searched for
// on this process's own verifier), from the header of `valid`, a course 0 run.
std::string shortOfQuota(const RecordedRun& valid);

// `file` decoded, changed by `edit` and encoded again, its checksum made to match: a run
// altered by someone who knows the format.
std::string rewritten(const std::string& file, const std::function<void(RunFile&)>& edit);

}  // namespace rw::test
