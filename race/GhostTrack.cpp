/*
 * Turns a recorded run into checksummed bytes and back, and works out the ghost's pose at a given
 * moment. Encoding writes the header and the samples, then patches the checksum in; decoding
 * checks header, size and checksum before it reads a sample. Loading ties this to the save files:
 * it compares the decoded course and time with those asked for and sets bad files aside. The put
 * and get helpers must stay mirror images, since both directions share the same offsets and
 * scales.
 */
#include "race/GhostTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/core/Crc32.h"
#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"

namespace rw {

namespace {

constexpr char kMagic[4] = {'R', 'W', 'G', 'H'};
constexpr size_t kTimeOffset = 16;
constexpr size_t kChecksumOffset = 20;
// Version 1: no time; the checksum where the time is now, the samples four bytes sooner.
constexpr uint16_t kUntimedVersion = 1;
constexpr size_t kUntimedChecksumOffset = 16;
constexpr size_t kUntimedHeaderBytes = 20;
// How far the length of an untimed track may be from its run's time: the clock counts
// frames, the track physics steps, so the two part by up to a step and a frame.
constexpr int32_t kUntimedSlack = 10;
// A component of 1 is stored as 32767 and -1 as -32767.
constexpr float kQuatScale = 32767.f;
// With putShort's clamp, an offset beyond 32.767 m on an axis is stored as 32.767 m.
constexpr float kOffsetScale = 1000.f;  // millimetres
// Version 1's model only leant, in hundredths of a degree.
constexpr float kLeanScale = 100.f;
constexpr size_t kUntimedSampleBytes = 22;
// A craft further out than this is no craft on a course of this game.
constexpr float kMaxCoordinate = 1e6f;

// Low byte first whatever the machine's own order: 0x1234 goes out as 0x34, 0x12.
void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Copies the bit pattern, so the float reads back exactly; memcpy does this without breaking the
// aliasing rules.
void putFloat(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  put32(out, v);
}
// Clamping comes before the casts so that the rounded value fits an int16: 0.5 at scale 32767 is
// 16383.5 and is stored as 16384.
void putShort(std::string& out, float value, float scale) {
  const long q = std::lround(std::clamp(value * scale, -32767.f, 32767.f));
  put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
}

void putQuat(std::string& out, Quat q) {
  q = q.normalized();
  // A quaternion and its negation are the same rotation, so the flip keeps w from being negative
  // without changing the turn.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  for (float c : {q.x, q.y, q.z, q.w}) putShort(out, c, kQuatScale);
}

uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift: a plain byte would promote to signed int, and a high one
// moved up 24 bits would not fit.
uint32_t get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
float getFloat(const unsigned char* p) {
  const uint32_t v = get32(p);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
// The cast to int16_t brings the sign back: 0xFFFF is -1 here, not 65535.
float getShort(const unsigned char* p, float scale) {
  return static_cast<float>(static_cast<int16_t>(get16(p))) / scale;
}
// Nothing for four shorts that are no rotation.
std::optional<Quat> getQuat(const unsigned char* p) {
  const Quat q{getShort(p, kQuatScale), getShort(p + 2, kQuatScale), getShort(p + 4, kQuatScale),
               getShort(p + 6, kQuatScale)};
  // A stored unit quaternion reads back with a length near 1. A squared length under 0.25, a
  // length under one half, is refused before normalized() would stretch it into a rotation.
  if (Quat::dot(q, q) < 0.25f) return std::nullopt;
  return q.normalized();
}

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < kMaxCoordinate; }

// "30.17" for 3017 hundredths.
std::string hundredthsText(int32_t hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, std::abs(hundredths % 100));
  return text;
}

}  // namespace

std::string GhostTrack::fileName(int level) { return "ghost" + std::to_string(level) + ".bin"; }

std::string GhostTrack::encode() const {
  RW_ASSERT(level >= 0 && level <= UINT16_MAX, "a ghost is of one of the game's courses");
  RW_ASSERT(time > 0, "a ghost is saved with the time of the run it records");
  // What decode refuses would set the file aside at the next race.
  RW_ASSERT(!samples.empty() && samples.size() <= kMaxSamples && step > 0.f && step <= 1.f,
            "a ghost written is one the ghost file can hold");
  std::string out(kMagic, sizeof kMagic);
  out.reserve(kHeaderBytes + samples.size() * kSampleBytes);
  put16(out, kFormatVersion);
  put16(out, static_cast<uint16_t>(level));
  putFloat(out, step);
  put32(out, static_cast<uint32_t>(samples.size()));
  put32(out, static_cast<uint32_t>(time));
  put32(out, 0);  // the checksum, once the samples are in
  for (const GhostPose& s : samples) {
    putFloat(out, s.position.x);
    putFloat(out, s.position.y);
    putFloat(out, s.position.z);
    putQuat(out, s.rotation);
    putQuat(out, s.modelRotation);
    for (float c : {s.modelOffset.x, s.modelOffset.y, s.modelOffset.z})
      putShort(out, c, kOffsetScale);
  }
  uint32_t crc = crc32(std::string_view(out).substr(0, kChecksumOffset));
  // Continues the sum past the checksum's own four bytes; decode must sum the same two ranges in
  // the same order.
  crc = crc32Update(crc, std::string_view(out).substr(kHeaderBytes));
  std::string checksum;
  put32(checksum, crc);
  // Replaces four bytes with four, so the samples after them do not move.
  out.replace(kChecksumOffset, 4, checksum);
  return out;
}

std::optional<GhostTrack> GhostTrack::decode(std::string_view bytes, std::string& error) {
  auto failed = [&](std::string why) -> std::optional<GhostTrack> {
    error = std::move(why);
    return std::nullopt;
  };
  // The shorter version 1 header is enough to read the magic and the version; the length is tested
  // again once the version has picked the layout.
  if (bytes.size() < kUntimedHeaderBytes)
    return failed("is truncated: it is shorter than its header");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return failed("is not a ghost file");
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint16_t version = get16(p + 4);
  if (version != kFormatVersion && version != kUntimedVersion)
    return failed("has format version " + std::to_string(version) + ", not " +
                  std::to_string(kFormatVersion));
  const bool timed = version == kFormatVersion;
  const size_t header = timed ? kHeaderBytes : kUntimedHeaderBytes;
  const size_t checksumAt = timed ? kChecksumOffset : kUntimedChecksumOffset;
  if (bytes.size() < header) return failed("is truncated: it is shorter than its header");
  GhostTrack track;
  track.level = get16(p + 6);
  track.step = getFloat(p + 8);
  const uint32_t count = get32(p + 12);
  track.time = timed ? static_cast<int32_t>(get32(p + kTimeOffset)) : 0;
  // Written as a negated range so that a NaN step, which fails both comparisons, is refused too.
  if (!(track.step > 0.f && track.step <= 1.f)) return failed("has no usable sample step");
  // Bounding the count here keeps a damaged one from making reserve ask for a huge block.
  if (count == 0 || count > kMaxSamples) return failed("has an impossible sample count");
  if (timed && track.time <= 0) return failed("holds no time of a run");
  const size_t sampleBytes = timed ? kSampleBytes : kUntimedSampleBytes;
  // Sizes must match exactly, so extra bytes are refused as well and the sample loop ends on a
  // sample boundary.
  if (bytes.size() != header + size_t{count} * sampleBytes)
    return failed("is truncated or damaged: its size does not match its sample count");
  uint32_t crc = crc32(bytes.substr(0, checksumAt));
  crc = crc32Update(crc, bytes.substr(header));
  if (crc != get32(p + checksumAt))
    return failed("is damaged: its checksum does not match its contents");
  track.samples.reserve(count);
  for (const unsigned char* s = p + header; s < p + bytes.size(); s += sampleBytes) {
    GhostPose pose;
    pose.position = {getFloat(s), getFloat(s + 4), getFloat(s + 8)};
    const std::optional<Quat> rotation = getQuat(s + 12);
    std::optional<Quat> model = Quat::identity();
    if (timed) {
      model = getQuat(s + 20);
      pose.modelOffset = {getShort(s + 28, kOffsetScale), getShort(s + 30, kOffsetScale),
                          getShort(s + 32, kOffsetScale)};
    } else {
      // A stored lean of 1250 is 12.5 degrees; the model's offset keeps its default.
      model = Quat::angleAxis(getShort(s + 20, kLeanScale), Vec3::forward());
    }
    if (!sane(pose.position.x) || !sane(pose.position.y) || !sane(pose.position.z) || !rotation ||
        !model)
      return failed("holds a sample that is no place on a course");
    pose.rotation = *rotation;
    pose.modelRotation = *model;
    track.samples.push_back(pose);
  }
  error.clear();
  return track;
}

bool GhostTrack::belongsTo(int32_t bestTime) const {
  // A track that carries its time must match to the hundredth; only one without it is judged by
  // length. At a step of 0.02 s, 1501 samples last 30 s, or 3000, which suits bests from 2990 to
  // 3010.
  if (time > 0) return time == bestTime;
  return std::abs(static_cast<int32_t>(std::lround(duration() * 100.0)) - bestTime) <=
         kUntimedSlack;
}

std::optional<GhostTrack> GhostTrack::load(SaveFiles& files, int level, int32_t bestTime) {
  const std::string name = fileName(level);
  // Once more when another copy of the game set the bad file aside first.
  for (int look = 0; look < 2; ++look) {
    const std::string where = "Ghost file " + files.describe(name) + " ";
    const SaveFiles::Read read = files.read(name);
    if (read.kind == SaveFiles::Read::Kind::Missing) {
      logWarning(where + "is missing; racing without a ghost.");
      return std::nullopt;
    }
    // Holds the reader's own reason for a failed read; when there are contents, decode or the
    // course check supplies the reason instead.
    std::string problem = read.problem;
    if (read.kind == SaveFiles::Read::Kind::Contents) {
      std::optional<GhostTrack> track = decode(read.bytes, problem);
      if (track && track->level != level)
        problem = "is the ghost of course " + std::to_string(track->level) + ", not of " +
                  std::to_string(level);
      else if (track && !track->belongsTo(bestTime)) {
        const int32_t ran = track->time > 0
                                ? track->time
                                : static_cast<int32_t>(std::lround(track->duration() * 100.0));
        logWarning(where + "is the ghost of a run of " + hundredthsText(ran) +
                   " s, not of the best of " + hundredthsText(bestTime) +
                   " s; racing without a ghost.");
        return std::nullopt;
      } else if (track) {
        return track;
      }
    }
    const SaveFiles::Aside aside = files.setAside(name, read);
    logWarning(where + problem + "; racing without a ghost. " + aside.sentence);
    // Gone is the one outcome that earns the second look; after any other the search ends without
    // a ghost.
    if (aside.outcome != SaveFiles::Aside::Outcome::Gone) break;
  }
  return std::nullopt;
}

// The samples bound one step fewer than their number, so a single sample lasts 0 s.
double GhostTrack::duration() const {
  return samples.empty() ? 0.0 : static_cast<double>(samples.size() - 1) * step;
}

GhostPose GhostTrack::poseAt(double seconds) const {
  if (samples.empty()) return {};
  const double at = std::max(seconds, 0.0) / step;
  // The whole part picks the earlier sample and the rest is the blend: 0.05 s at a step of 0.02 s
  // is 2.5, halfway between samples 2 and 3. Negative times were raised to 0 first, as a negative
  // value must not be cast to size_t.
  const size_t i = static_cast<size_t>(at);
  // Also covers a track of one sample, and keeps the i + 1 below inside the vector.
  if (i + 1 >= samples.size()) return samples.back();
  const float t = static_cast<float>(at - static_cast<double>(i));
  const GhostPose& a = samples[i];
  const GhostPose& b = samples[i + 1];
  return {Vec3::lerp(a.position, b.position, t), Quat::lerp(a.rotation, b.rotation, t),
          Quat::lerp(a.modelRotation, b.modelRotation, t),
          Vec3::lerp(a.modelOffset, b.modelOffset, t)};
}

}  // namespace rw
