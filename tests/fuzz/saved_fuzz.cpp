// Feeds arbitrary bytes to the readers of the race's saved files, the best times (records.txt)
// and a best run's ghost (ghostN.bin): each as a whole file, and inside a sound frame (the
// records' header and checksum line; a ghost's header of either version with its count and
// checksum made to fit) so the fuzzer reaches the fields a random checksum would hide.
// Besides crashes, it checks that what a reader accepts is what the game can use: records
// written back read as the same bests; a ghost's samples are places and turns that replay
// to finite poses, and a ghost written back reads as the same track (its turns to the last
// place they are kept in).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "race/GhostTrack.h"
#include "race/TrialRecords.h"
#include "tests/fuzz/FuzzFrames.h"

namespace {

using rw::fuzz::crc32;
using rw::fuzz::put16;
using rw::fuzz::put32;

bool sameBests(const std::map<int, rw::CourseRecord>& a, const std::map<int, rw::CourseRecord>& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || i->second.time != j->second.time ||
        i->second.splits != j->second.splits)
      return false;
  return true;
}

void checkRecords(std::string_view text) {
  const rw::TrialRecords::ParseResult parsed = rw::TrialRecords::parse(text);
  if (!parsed.ok()) {
    if (!parsed.courses.empty()) __builtin_trap();
    return;
  }
  for (const auto& [level, best] : parsed.courses)
    if (best.time <= 0 || best.time > rw::TrialRecords::kMaxTime ||
        best.splits.size() > rw::TrialRecords::kMaxSplits)
      __builtin_trap();
  const rw::TrialRecords::ParseResult again =
      rw::TrialRecords::parse(rw::TrialRecords::serialize(parsed.courses));
  if (!again.ok() || !sameBests(again.courses, parsed.courses)) __builtin_trap();
}

// A ghost of course `course` whose samples are `samples` (cut to whole samples, at least one
// sample's worth), in the current format (timed) or the first one.
std::string framedGhost(std::string_view samples, bool timed, uint16_t course, uint32_t time) {
  const size_t sampleBytes = timed ? rw::GhostTrack::kSampleBytes : 22;
  std::string body(samples.substr(0, samples.size() / sampleBytes * sampleBytes));
  if (body.empty()) body.assign(sampleBytes, '\x40');
  std::string out("RWGH", 4);
  put16(out, timed ? rw::GhostTrack::kFormatVersion : 1);
  put16(out, course);
  put32(out, 0x3CA3D70A);  // 0.02f
  put32(out, static_cast<uint32_t>(body.size() / sampleBytes));
  if (timed) put32(out, time);
  put32(out, crc32(out + body));
  return out + body;
}

bool finite(const rw::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const rw::Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Places are kept exactly; turns, as whole 1/32767ths of a unit quaternion read back made
// whole again, may move by a unit in the last place, and come back as the same turn with
// every sign changed when the file had one with a negative w; the model's offset is kept to
// the millimetre.
bool samePose(const rw::GhostPose& a, const rw::GhostPose& b) {
  constexpr float kTurn = 3.f / 32767.f, kMillimetre = 0.0011f;
  const auto near = [](const rw::Quat& p, const rw::Quat& q, float by) {
    const auto within = [&](float sign) {
      return std::fabs(p.x - sign * q.x) <= by && std::fabs(p.y - sign * q.y) <= by &&
             std::fabs(p.z - sign * q.z) <= by && std::fabs(p.w - sign * q.w) <= by;
    };
    return within(1.f) || within(-1.f);
  };
  const rw::Vec3 d = a.modelOffset - b.modelOffset;
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         a.position.z == b.position.z && near(a.rotation, b.rotation, kTurn) &&
         near(a.modelRotation, b.modelRotation, kTurn) && std::fabs(d.x) <= kMillimetre &&
         std::fabs(d.y) <= kMillimetre && std::fabs(d.z) <= kMillimetre;
}

void checkGhost(std::string_view bytes) {
  std::string error;
  const std::optional<rw::GhostTrack> track = rw::GhostTrack::decode(bytes, error);
  if (!track) {
    if (error.empty()) __builtin_trap();
    return;
  }
  if (track->samples.empty() || track->samples.size() > rw::GhostTrack::kMaxSamples ||
      !(track->step > 0.f && track->step <= 1.f) || track->time < 0)
    __builtin_trap();
  const double duration = track->duration();
  for (double at : {0.0, duration * 0.37, duration, duration + track->step}) {
    const rw::GhostPose pose = track->poseAt(at);
    if (!finite(pose.position) || !finite(pose.rotation) || !finite(pose.modelRotation) ||
        !finite(pose.modelOffset))
      __builtin_trap();
  }
  // Only a timed track is ever written (a finished run has a time).
  if (track->time == 0) return;
  if (!track->belongsTo(track->time)) __builtin_trap();
  const std::optional<rw::GhostTrack> back = rw::GhostTrack::decode(track->encode(), error);
  if (!back || back->level != track->level || back->time != track->time ||
      back->step != track->step || back->samples.size() != track->samples.size())
    __builtin_trap();
  for (size_t i = 0; i < back->samples.size(); ++i)
    if (!samePose(back->samples[i], track->samples[i])) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkRecords(bytes);
  checkRecords(rw::fuzz::framedText("ringwake-records 1", bytes));
  checkGhost(bytes);
  const uint8_t first = size > 0 ? data[0] : 0;
  const std::string_view rest = bytes.substr(size > 0 ? 1 : 0);
  checkGhost(framedGhost(rest, true, first % 10, 1u + first * 37u));
  checkGhost(framedGhost(rest, false, first % 10, 0));
  return 0;
}
