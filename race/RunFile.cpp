/*
 * Turns a run into bytes and back, and loads a course's best run from the save files. The layout
 * is a 40-byte header, 16 bytes for each ring, the gate's place, the length of the input records,
 * the records and a checksum. Equal inputs in a row share one record with a step count. encode and
 * decode must change together, with kFormatVersion, since decode refuses what encode would not
 * write in several places. load uses decode and sets aside a file that cannot be used for its
 * course.
 */
#include "race/RunFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Crc32.h"
#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"
#include "race/CourseTable.h"
#include "race/TrialRecords.h"

namespace rw {

namespace {

constexpr char kMagic[4] = {'R', 'W', 'R', 'N'};
// The sum of what encode writes before the first ring: 4 + 2 + 2 + 8 + 4 + 4 + 4 + 4 + 4 + 2 + 2.
constexpr size_t kHeaderBytes = 40;
// A split of 4 bytes and a place of 12.
constexpr size_t kRingBytes = 16;
// The gate's place, the input length and the checksum.
constexpr size_t kFixedTailBytes = 12 + 4 + 4;
// Seven bits of the count go in each byte, so 32 bits need five.
constexpr size_t kMaxCountBytes = 5;
// A tilt reading past this many g is no device's.
constexpr float kMaxTilt = 100.f;
// A craft further out than this is on no course of this game.
constexpr float kMaxCoordinate = 1e6f;

// These values are stored in the file, so changing one changes what older files mean. Eight
// switches fill the first byte; the ninth, kTurnRight, opens the second, with the two mode bits
// above it.
enum Keys : uint8_t {
  kW = 1,
  kS = 2,
  kA = 4,
  kD = 8,
  kSpeed = 16,
  kDecelerate = 32,
  kBrake = 64,
  kTurnLeft = 128,
};
constexpr uint8_t kTurnRight = 1;
constexpr int kModeShift = 1;
constexpr uint8_t kModeBits = 3 << kModeShift;
enum Mode : uint8_t { kButtons = 0, kTilt = 1, kNeither = 2 };

// Low byte first whatever the machine's own order: 0x1234 is written as 34 12.
void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putFloat(std::string& out, float f) {
  uint32_t v = 0;
  // The bits are copied as they are, so a float comes back exactly, with no rounding through text.
  std::memcpy(&v, &f, sizeof v);
  put32(out, v);
}
void putVec(std::string& out, Vec3 v) {
  putFloat(out, v.x);
  putFloat(out, v.y);
  putFloat(out, v.z);
}

uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const unsigned char* p) {
  // Each byte is widened before its shift: as an int, a top byte of 0x80 or more would be shifted
  // into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t get64(const unsigned char* p) {
  return static_cast<uint64_t>(get32(p)) | (static_cast<uint64_t>(get32(p + 4)) << 32);
}
float getFloat(const unsigned char* p) {
  const uint32_t v = get32(p);
  float f = 0;
  std::memcpy(&f, &v, sizeof f);
  return f;
}
Vec3 getVec(const unsigned char* p) { return {getFloat(p), getFloat(p + 4), getFloat(p + 8)}; }

std::string hundredthsText(int32_t hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
  return text;
}

bool onACourse(Vec3 v) {
  for (float c : {v.x, v.y, v.z})
    if (!std::isfinite(c) || std::fabs(c) >= kMaxCoordinate) return false;
  return true;
}

uint8_t modeOf(int32_t tiltCont) {
  return tiltCont == 0 ? kButtons : tiltCont == 1 ? kTilt : kNeither;
}

void putRecord(std::string& out, const DriveInput& in, uint32_t count) {
  uint8_t keys = 0;
  if (in.keyW) keys |= kW;
  if (in.keyS) keys |= kS;
  if (in.keyA) keys |= kA;
  if (in.keyD) keys |= kD;
  if (in.SpeedCheck) keys |= kSpeed;
  if (in.DecelerateCheck) keys |= kDecelerate;
  if (in.BrakeCheck) keys |= kBrake;
  if (in.TurnLeftCheck) keys |= kTurnLeft;
  const uint8_t mode = modeOf(in.TiltCont);
  out += static_cast<char>(keys);
  // A right turn in tilt mode gives 1 | (1 << 1) = 3.
  out += static_cast<char>((in.TurnRightCheck ? kTurnRight : 0) | (mode << kModeShift));
  // Low seven bits first, with the top bit set while more follow: 130 steps become 0x82 0x01. The
  // loop runs at least once, so a count takes one byte or more.
  do {
    const uint8_t group = count & 0x7F;
    count >>= 7;
    out += static_cast<char>(count ? group | 0x80 : group);
  } while (count);
  if (mode == kTilt) putFloat(out, in.tiltX);
}

}  // namespace

std::string RunFile::fileName(int level) { return "run" + std::to_string(level) + ".bin"; }

// Reduces an input to what a record can tell apart: a TiltCont other than 0 or 1 becomes 2, and
// tiltX is zeroed outside tilt mode, where it is not written.
DriveInput keptInput(const DriveInput& in) {
  DriveInput k = in;
  const uint8_t mode = modeOf(in.TiltCont);
  k.TiltCont = mode;
  if (mode != kTilt) k.tiltX = 0;
  return k;
}

uint32_t runStepLimit(int course, float step) {
  const Course* c = courseFor(course);
  // Written as a negation so that a NaN step ends here too, before the division.
  if (!c || !(step > 0)) return 0;
  const double clock = static_cast<double>(kCourseBaseTime) + c->timeBonus;
  // A hair under the quotient first: 50 s at 0.02 s is 2500 steps, not 2501 from the step
  // being a float.
  return static_cast<uint32_t>(std::ceil(clock / step - 1e-3)) + 1;
}

std::string RunFile::encode() const {
  std::string out(kMagic, sizeof kMagic);
  put16(out, kFormatVersion);
  put16(out, static_cast<uint16_t>(course));
  put64(out, courseHash);
  put32(out, simulation);
  putFloat(out, step);
  put32(out, seed);
  put32(out, static_cast<uint32_t>(time));
  put32(out, steps);
  put16(out, static_cast<uint16_t>(splits.size()));
  // Fills the header to 40 bytes; decode refuses any value but 0 here.
  put16(out, 0);
  for (size_t i = 0; i < splits.size(); ++i) {
    put32(out, static_cast<uint32_t>(splits[i]));
    // A split with no place still gets a default one, so each ring keeps its 16 bytes and the
    // offsets after it hold.
    putVec(out, i < ringPlaces.size() ? ringPlaces[i] : Vec3{});
  }
  putVec(out, gatePlace);
  std::string records;
  for (size_t i = 0; i < inputs.size();) {
    // Steps are compared in their kept form, so a tilt reading that changes while tilt is not in
    // use does not split a record.
    const DriveInput kept = keptInput(inputs[i]);
    size_t j = i + 1;
    while (j < inputs.size() && keptInput(inputs[j]) == kept) ++j;
    putRecord(records, kept, static_cast<uint32_t>(j - i));
    i = j;
  }
  put32(out, static_cast<uint32_t>(records.size()));
  out += records;
  // Worked out before its own four bytes are added, so it covers everything ahead of them, as
  // decode checks it.
  put32(out, crc32(out));
  return out;
}

std::optional<RunFile> RunFile::decode(std::string_view bytes, std::string& error) {
  // Each reason is the rest of a sentence: load puts the file's name before it and a full stop
  // after it.
  auto failed = [&](std::string why) -> std::optional<RunFile> {
    error = std::move(why);
    return std::nullopt;
  };
  // The order matters: the size is checked before the header is read, and the format and version
  // before the checksum, so a file of another version is reported as that and not as damaged.
  if (bytes.size() > kMaxBytes)
    return failed("is larger than the " + std::to_string(kMaxBytes) + " bytes a run file holds");
  if (bytes.size() < kHeaderBytes + kFixedTailBytes)
    return failed("is truncated: it is shorter than a run file's header");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return failed("is not a run file");
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint16_t version = get16(p + 4);
  if (version != kFormatVersion)
    return failed("has format version " + std::to_string(version) + ", not " +
                  std::to_string(kFormatVersion));
  if (crc32(bytes.substr(0, bytes.size() - 4)) != get32(p + bytes.size() - 4))
    return failed("is damaged: its checksum does not match its contents");
  RunFile run;
  run.course = get16(p + 6);
  run.courseHash = get64(p + 8);
  run.simulation = get32(p + 16);
  run.step = getFloat(p + 20);
  run.seed = get32(p + 24);
  run.time = static_cast<int32_t>(get32(p + 28));
  run.steps = get32(p + 32);
  const size_t rings = get16(p + 36);
  if (!courseFor(run.course)) return failed("names no course of the game");
  // A NaN step fails both comparisons and is refused here, before it reaches the step limit.
  if (!(run.step >= kMinStep && run.step <= kMaxStep))
    return failed("was played at a physics step of " + std::to_string(run.step) +
                  " s; runs are played at 0.01 to 0.05 s");
  const uint32_t limit = runStepLimit(run.course, run.step);
  if (run.steps == 0 || run.steps > limit)
    return failed("runs " + std::to_string(run.steps) + " steps, and the course's clock allows " +
                  std::to_string(limit));
  if (run.time < 0 || run.time > TrialRecords::kMaxTime) return failed("claims no time of a race");
  if (rings > courseRings(run.course).size() || get16(p + 38) != 0)
    return failed("claims more rings than the course has");
  // The last 16 bytes are the gate's place and the input length. With 3 rings the records start at
  // 40 + 48 + 16 = 104, and their length is read at 100.
  const size_t inputsAt = kHeaderBytes + kRingBytes * rings + 16;
  if (bytes.size() < inputsAt + 4)
    return failed("is truncated or damaged: its size does not match its contents");
  const uint32_t inputBytes = get32(p + inputsAt - 4);
  // The size must match exactly, so extra bytes after the checksum are refused as well as missing
  // ones.
  if (bytes.size() != inputsAt + size_t{inputBytes} + 4)
    return failed("is truncated or damaged: its size does not match its contents");
  for (size_t i = 0; i < rings; ++i) {
    const unsigned char* r = p + kHeaderBytes + kRingBytes * i;
    const auto split = static_cast<int32_t>(get32(r));
    if (split < 0 || split > TrialRecords::kMaxTime) return failed("claims a split of no race");
    run.splits.push_back(split);
    run.ringPlaces.push_back(getVec(r + 4));
  }
  run.gatePlace = getVec(p + kHeaderBytes + kRingBytes * rings);
  // The gate joins the rings just for this check and is taken off again, leaving one place for
  // each split.
  run.ringPlaces.push_back(run.gatePlace);
  for (Vec3 place : run.ringPlaces)
    if (!onACourse(place)) return failed("holds a place that is on no course");
  run.ringPlaces.pop_back();

  const unsigned char* in = p + inputsAt;
  const unsigned char* end = in + inputBytes;
  // steps has already been held to the course's limit, which bounds this allocation.
  run.inputs.reserve(run.steps);
  while (in < end) {
    // The shortest record is three bytes: keys, mode and a one-byte count.
    if (end - in < 3) return failed("has an input record cut short");
    const uint8_t keys = in[0], mode = in[1];
    in += 2;
    const uint8_t steering = (mode & kModeBits) >> kModeShift;
    // The two mode bits can also hold 3, which stands for no mode; the bits above them must be 0.
    if ((mode & ~(kTurnRight | kModeBits)) != 0 || steering > kNeither)
      return failed("has an input record it cannot be read as");
    uint32_t count = 0;
    size_t groups = 0;
    uint8_t byte = 0;
    do {
      if (in == end || groups == kMaxCountBytes) return failed("has a step count cut short");
      byte = *in++;
      count |= static_cast<uint32_t>(byte & 0x7F) << (7 * groups);
      ++groups;
    } while (byte & 0x80);
    // A zero last group adds nothing: 0x81 0x00 would mean 1, which encode writes as 0x01. This
    // keeps one spelling for each count.
    if (count == 0 || (groups > 1 && byte == 0))
      return failed("has a step count that is not written as a run file writes it");
    // Checked before the steps are unpacked: a count past the clock costs nothing.
    if (count > run.steps - run.inputs.size())
      return failed("has inputs for more than its " + std::to_string(run.steps) + " steps");
    DriveInput d;
    d.keyW = keys & kW;
    d.keyS = keys & kS;
    d.keyA = keys & kA;
    d.keyD = keys & kD;
    d.SpeedCheck = keys & kSpeed;
    d.DecelerateCheck = keys & kDecelerate;
    d.BrakeCheck = keys & kBrake;
    d.TurnLeftCheck = keys & kTurnLeft;
    d.TurnRightCheck = mode & kTurnRight;
    d.TiltCont = steering;
    if (steering == kTilt) {
      if (end - in < 4) return failed("has a tilt reading cut short");
      d.tiltX = getFloat(in);
      in += 4;
      if (!std::isfinite(d.tiltX) || std::fabs(d.tiltX) > kMaxTilt)
        return failed("holds a tilt reading no device gives");
    }
    // One record unpacks into count equal steps, so inputs holds one entry for each physics step.
    run.inputs.insert(run.inputs.end(), count, d);
  }
  // Too many steps were refused in the loop, so this catches too few.
  if (run.inputs.size() != run.steps)
    return failed("has inputs for " + std::to_string(run.inputs.size()) + " of its " +
                  std::to_string(run.steps) + " steps");
  error.clear();
  return run;
}

std::optional<RunFile> RunFile::load(SaveFiles& files, int level, int32_t bestTime) {
  const std::string name = fileName(level);
  // Once more when another copy of the game set the bad file aside first.
  for (int look = 0; look < 2; ++look) {
    const SaveFiles::Read read = files.read(name);
    if (read.kind == SaveFiles::Read::Kind::Missing) return std::nullopt;
    const std::string where = "Best run file " + files.describe(name) + " ";
    std::string problem = read.problem;
    if (read.kind == SaveFiles::Read::Kind::Contents) {
      std::optional<RunFile> run = decode(read.bytes, problem);
      if (run && run->course != level) {
        problem = "is a run of course " + std::to_string(run->course) + ", not of " +
                  std::to_string(level);
      } else if (run && run->time != bestTime) {
        // A readable run of this course with another time is left in place, unlike the files set
        // aside below.
        logWarning(where + "is a run of " + hundredthsText(run->time) + " s, not the best of " +
                   hundredthsText(bestTime) + " s; the next best replaces it.");
        return std::nullopt;
      } else if (run) {
        return run;
      }
    }
    // Reached when the file could not be read, did not decode or belongs to another course;
    // problem holds the reason.
    const SaveFiles::Aside aside = files.setAside(name, read);
    logWarning(where + problem + ". " + aside.sentence);
    // Only Gone leads to a second look; after any other outcome there is no run to return.
    if (aside.outcome != SaveFiles::Aside::Outcome::Gone) break;
  }
  return std::nullopt;
}

}  // namespace rw
