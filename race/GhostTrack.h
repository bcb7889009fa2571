// GhostTrack: the craft's path on one run, sampled at every physics step from the moment
// the lights release it: where the craft is, how it is turned and how its visible model
// sits on it (the hull's lean, pitch and rise as it rides), with the time the run took. A best
// run's track is saved per course ("ghost3.bin", SaveFiles) and replayed as the ghost, interpolated
// between samples for any frame rate.
//
// The best times are kept apart (TrialRecords) and are the authority: a track is the
// best's ghost only while its time is the best's (belongsTo). The two are two writes, so a
// kill between them, or a disk with room for only one, can leave a best with the track of
// an earlier run; that track is then dropped, never replayed as the best's.
//
// File format (little-endian):
//
//   offset  size  field
//        0     4  "RWGH"
//        4     2  format version (2)
//        6     2  course (level 0..9)
//        8     4  sample step, seconds (float32)
//       12     4  sample count
//       16     4  the run's time, hundredths of a second
//       20     4  CRC-32 of bytes 0..19 and every sample
//       24  34×n  samples: position x, y, z (float32); rotation x, y, z, w (int16, ×32767,
//                 w never negative); the model's rotation on the craft, the same way; the
//                 model's place on the craft x, y, z, millimetres (int16)
//
// 34 bytes a sample: at a physics step of 0.02 s, 1.7 KB a second of racing. Version 1,
// written before tracks carried their time, has no time field (a 20-byte header, the CRC at
// 16) and 22-byte samples whose model only leans (the last field: hundredths of a degree
// about the forward axis, int16); it is still read, and tied to its best by its length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rw {

class SaveFiles;

struct GhostPose {
  Vec3 position;
  Quat rotation;
  // The visible model's pose in the craft's own frame: how the hull leans, pitches and
  // rises as it rides.
  Quat modelRotation = Quat::identity();
  Vec3 modelOffset;  // metres
};

class GhostTrack {
 public:
  static constexpr uint16_t kFormatVersion = 2;
  static constexpr size_t kHeaderBytes = 24;
  static constexpr size_t kSampleBytes = 34;
  // Far more than the longest race at the finest physics step a run accepts.
  static constexpr uint32_t kMaxSamples = 200000;

  int level = 0;
  float step = 0.02f;  // seconds between samples
  // Hundredths of a second the run took; 0 for a version 1 track, which does not say.
  int32_t time = 0;
  std::vector<GhostPose> samples;

  static std::string fileName(int level);
  std::string encode() const;
  // Nothing, with the reason in `error` worded to follow the file's name, when the bytes
  // are no sound track.
  static std::optional<GhostTrack> decode(std::string_view bytes, std::string& error);
  // The ghost of the best run of `level`, `bestTime` hundredths, from the saved files; nothing,
  // with a warning that says why, when there is none to replay. A damaged file (or the
  // ghost of another course) is set aside; a sound one of another run is left as it is,
  // for the next best to replace.
  static std::optional<GhostTrack> load(SaveFiles& files, int level, int32_t bestTime);

  // The track is the ghost of the best run of `bestTime` hundredths.
  bool belongsTo(int32_t bestTime) const;

  // Seconds from the first sample to the last.
  double duration() const;
  // The pose `seconds` after the first sample, between the two samples around it; the
  // last pose past the end.
  GhostPose poseAt(double seconds) const;
};

}  // namespace rw
