// GhostTrack: the craft's path on one run, sampled at every physics step from the moment
// the lights release it: where the craft is, how it is turned and how far its model leans.
// A best run's track is saved per course ("ghost3.bin", SaveFiles) and replayed as the
// ghost, interpolated between samples for any frame rate.
//
// File format (little-endian):
//
//   offset  size  field
//        0     4  "RWGH"
//        4     2  format version (1)
//        6     2  course (level 0..9)
//        8     4  sample step, seconds (float32)
//       12     4  sample count
//       16     4  CRC-32 of bytes 0..15 and every sample
//       20  22×n  samples: position x, y, z (float32); rotation x, y, z, w (int16, ×32767,
//                 w never negative); the model's lean, hundredths of a degree (int16)
//
// 22 bytes a sample: at a physics step of 0.02 s, 1.1 KB a second of racing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rw {

struct GhostPose {
  Vec3 position;
  Quat rotation;
  float lean = 0;  // degrees about the model's forward axis
};

class GhostTrack {
 public:
  static constexpr uint16_t kFormatVersion = 1;
  static constexpr size_t kHeaderBytes = 20;
  static constexpr size_t kSampleBytes = 22;
  // Far more than the longest race at the finest physics step a run accepts.
  static constexpr uint32_t kMaxSamples = 200000;

  int level = 0;
  float step = 0.02f;  // seconds between samples
  std::vector<GhostPose> samples;

  static std::string fileName(int level);
  std::string encode() const;
  // Nothing, with the reason in `error` worded to follow the file's name, when the bytes
  // are no sound track.
  static std::optional<GhostTrack> decode(std::string_view bytes, std::string& error);

  // Seconds from the first sample to the last.
  double duration() const;
  // The pose `seconds` after the first sample, between the two samples around it; the
  // last pose past the end.
  GhostPose poseAt(double seconds) const;
};

}  // namespace rw
