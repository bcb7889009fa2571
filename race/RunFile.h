// RunFile: a finished run kept as its inputs, so any copy of the game can play it again and
// reach the same time (docs/run-files.md). It names the course and a hash of the course's
// data, the simulation's version, the physics step and random seed it was played with, and
// claims a time, the split and the craft's place at each ring passed and its place at the
// gate; then come the driving inputs of every physics step from the release through the
// gate, run-length coded. The best run of each course is kept beside the records
// ("run3.bin", SaveFiles); `ringwake --verify` replays one (RunVerifier).
//
// File format (little-endian):
//
//   offset  size  field
//        0     4  "RWRN"
//        4     2  format version (1)
//        6     2  course (level 0..9)
//        8     8  course-data hash (CourseFingerprint.h)
//       16     4  simulation version: the race's revision << 16 | the physics library's
//       20     4  physics step, seconds (float32)
//       24     4  seed of the engine's random numbers
//       28     4  claimed time, hundredths of a second (steps times the step, rounded)
//       32     4  steps: physics steps from the release through the step the gate accepted
//       36     2  rings passed, k
//       38     2  0
//       40  16×k  per ring, in order: split (int32 hundredths), the craft's x, y, z (float32)
//   40+16k    12  the craft's x, y, z at the gate (float32)
//   52+16k     4  input bytes, L
//   56+16k     L  inputs: records of [keys] [mode] [count] [tilt], each for `count` steps
//        end-4 4  CRC-32 of every byte before it
//
// An input record: `keys` bit 0 W, 1 S, 2 A, 3 D, 4 SpeedCheck, 5 DecelerateCheck,
// 6 BrakeCheck, 7 TurnLeftCheck; `mode` bit 0 TurnRightCheck, bits 1-2 the steering mode
// (0 buttons, 1 tilt, 2 any other value of TiltCont, which steers neither way), the other
// bits 0; `count` steps, 1 or more, in 7-bit groups low first (LEB128, at most 5 bytes, no
// empty top group); `tilt`, float32 g, only in tilt steering (the other modes never read
// it). The counts add up to `steps`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "race/DriveInput.h"

namespace rw {

class SaveFiles;

struct RunFile {
  static constexpr uint16_t kFormatVersion = 1;
  // A run file past this is refused unread: a course's longest run, steered by tilt with a
  // new reading every step at the finest step a run may take, stays well inside it.
  static constexpr size_t kMaxBytes = 128 * 1024;
  // The physics steps a run may be played at, seconds.
  static constexpr float kMinStep = 0.01f;
  static constexpr float kMaxStep = 0.05f;

  int32_t course = 0;
  uint64_t courseHash = 0;
  uint32_t simulation = 0;
  float step = 0.02f;
  uint32_t seed = 1;
  int32_t time = 0;  // claimed, hundredths
  uint32_t steps = 0;
  std::vector<int32_t> splits;   // hundredths, one per ring passed
  std::vector<Vec3> ringPlaces;  // where the craft was as each ring counted
  Vec3 gatePlace;
  std::vector<DriveInput> inputs;  // one per step

  static std::string fileName(int level);
  // Every step's input run-length coded; inputs that drive alike are kept alike (the tilt
  // only in tilt steering, any steering mode other than 0 and 1 as 2).
  std::string encode() const;
  // Nothing, with the reason in `error` worded to follow the file's name, when the bytes are
  // no sound run file of this format. A file past kMaxBytes is refused unread, and one that
  // runs longer than its course's clock (runStepLimit) before a single input is unpacked.
  static std::optional<RunFile> decode(std::string_view bytes, std::string& error);

  // The course's best run as kept beside the records, read as the race starts and checked
  // as the ghost is: nothing when there is none; one that does not read as a run of this
  // course is reported and set aside; one of another run than the best (the game stopped
  // between the writes) is reported and left for the next best to replace.
  static std::optional<RunFile> load(SaveFiles& files, int level, int32_t bestTime);
};

// The steps a run of the course may last at a physics step: the course's whole clock (its
// base time and bonus), and the one step that may end on the clock's last frame.
uint32_t runStepLimit(int course, float step);

// The input as a run file keeps it: what the driving reads, and nothing it does not.
DriveInput keptInput(const DriveInput& in);

}  // namespace rw
