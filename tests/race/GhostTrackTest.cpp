// The ghost file: what survives encoding, every way a file can be no ghost, the time that
// ties a track to its best, and the interpolation between samples that lets the ghost glide
// at any frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/Crc32.h"
#include "race/GhostTrack.h"

namespace rw::test {
namespace {

// The last of the 50 samples lies 49 * 0.02 = 0.98 s in, so the time of 98 hundredths agrees with
// the length; the tests of ownership lean on that. The positions step by halves and whole units
// from -300.25, which a float holds exactly, so they can be compared without a tolerance.
GhostTrack sampleTrack() {
  GhostTrack track;
  track.level = 7;
  track.step = 0.02f;
  track.time = 98;
  for (int i = 0; i < 50; ++i) {
    const float yaw = i * 1.5f;
    // The hull leaning into a turn, its nose up, risen as it gathers speed.
    track.samples.push_back({{i * 0.5f, 0.f, -300.25f + i},
                             Quat::euler(0, yaw, 0),
                             Quat::euler(-i * 0.1f, 0, -i * 0.7f),
                             {0.002f * i, 0.003f * i, -0.001f * i}});
  }
  return track;
}

// Positions must come back exactly equal, while the two rotations and the model offset need only
// come back close, so the encoding may round those but not the positions.
TEST(GhostTrack, RoundTripKeepsEverySampleToItsPrecision) {
  const GhostTrack track = sampleTrack();
  const std::string bytes = track.encode();
  // Header and samples have fixed sizes, so the length follows from the count alone, with no
  // padding and nothing after the last sample.
  EXPECT_EQ(bytes.size(), GhostTrack::kHeaderBytes + 50 * GhostTrack::kSampleBytes);
  EXPECT_EQ(bytes.substr(0, 4), "RWGH");
  std::string error;
  const std::optional<GhostTrack> back = GhostTrack::decode(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->level, 7);
  EXPECT_FLOAT_EQ(back->step, 0.02f);
  EXPECT_EQ(back->time, 98);
  ASSERT_EQ(back->samples.size(), 50u);
  for (size_t i = 0; i < 50; ++i) {
    const GhostPose& a = track.samples[i];
    const GhostPose& b = back->samples[i];
    EXPECT_EQ(a.position, b.position) << i;
    EXPECT_LT(Quat::angle(a.rotation, b.rotation), 0.01f) << i;
    EXPECT_LT(Quat::angle(a.modelRotation, b.modelRotation), 0.01f) << i;
    EXPECT_LT(Vec3::distance(a.modelOffset, b.modelOffset), 0.001f) << i;
  }
}

// One way of spoiling a good file: damage edits the encoded bytes in place, and reason is a piece
// of the message decode must give. The name becomes the test's suffix, so gtest needs it unique
// and made of letters, digits and underscores.
struct BadGhost {
  const char* name;
  std::function<void(std::string&)> damage;
  const char* reason;
};

// Overwrites four bytes with the float's bits in the machine's own byte order. The string must
// already reach to at + 4, since nothing here makes it longer.
void setFloat(std::string& bytes, size_t at, float v) { std::memcpy(&bytes[at], &v, 4); }

class BadGhostTest : public ::testing::TestWithParam<BadGhost> {};

// Each case starts from a fresh encoding and gets no new checksum after its damage. The cases that
// spoil a header field therefore also expect decode to name that field rather than report a
// mismatched checksum.
TEST_P(BadGhostTest, IsNoTrackAndSaysWhy) {
  std::string bytes = sampleTrack().encode();
  GetParam().damage(bytes);
  std::string error;
  EXPECT_FALSE(GhostTrack::decode(bytes, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The flipped byte lies 5 past this, inside the first sample: the header and the size stay right,
// and the checksum has to notice.
constexpr size_t kFirstSample = GhostTrack::kHeaderBytes;

// The offsets follow the header: version at 4, step at 8, count at 12, time at 16. A count of four
// 0xFF bytes is 4294967295 and must be refused as a count, not as a size that does not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGhostTest,
    ::testing::Values(
        BadGhost{"empty", [](std::string& b) { b.clear(); }, "shorter than its header"},
        BadGhost{"header_only", [](std::string& b) { b.resize(12); }, "shorter than its header"},
        BadGhost{"truncated", [](std::string& b) { b.resize(b.size() - 3); },
                 "size does not match"},
        BadGhost{"extra_bytes", [](std::string& b) { b += "xx"; }, "size does not match"},
        BadGhost{"not_a_ghost", [](std::string& b) { b[0] = 'X'; }, "not a ghost file"},
        BadGhost{"other_version", [](std::string& b) { b[4] = 3; }, "format version 3"},
        BadGhost{"no_time", [](std::string& b) { std::memset(&b[16], 0, 4); }, "no time of a run"},
        BadGhost{"flipped_byte", [](std::string& b) { b[kFirstSample + 5] ^= 0x10; },
                 "checksum does not match"},
        BadGhost{"no_step", [](std::string& b) { setFloat(b, 8, 0.f); }, "sample step"},
        BadGhost{"nan_step", [](std::string& b) { setFloat(b, 8, std::nanf("")); }, "sample step"},
        BadGhost{"zero_count", [](std::string& b) { std::memset(&b[12], 0, 4); },
                 "impossible sample count"},
        BadGhost{"count_too_big", [](std::string& b) { std::memset(&b[12], 0xFF, 4); },
                 "impossible sample count"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sample nowhere on a course is refused even when the checksum is right.
TEST(GhostTrack, SampleOffEveryCourseIsRefusedWithAGoodChecksum) {
  GhostTrack track = sampleTrack();
  // Set before encode, so the checksum is taken over the infinity and agrees with it.
  track.samples[3].position.x = std::numeric_limits<float>::infinity();
  std::string error;
  EXPECT_FALSE(GhostTrack::decode(track.encode(), error));
  EXPECT_NE(error.find("no place on a course"), std::string::npos) << error;
}

// A track as version 1 wrote it, before tracks carried their time: a 20-byte header with
// the checksum at 16, and samples of 22 bytes whose model only leans.
void putLittle(std::string& out, uint32_t v, int bytes) {
  // Low byte first whatever the machine: 0x1234 in two bytes gives 34 12. Bits above the asked
  // width are dropped.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Gives each sample the same lean and leaves out the model's other turns and its offset. The lean
// must stay within 327.67 degrees either way to fit its 16 bits.
std::string untimed(const GhostTrack& track, float lean) {
  std::string bytes = "RWGH";
  putLittle(bytes, 1, 2);
  putLittle(bytes, static_cast<uint32_t>(track.level), 2);
  uint32_t word;
  // Copies the float's bit pattern into an integer, so that putLittle can lay it out byte by byte.
  std::memcpy(&word, &track.step, 4);
  putLittle(bytes, word, 4);
  putLittle(bytes, static_cast<uint32_t>(track.samples.size()), 4);
  // Holds the checksum's place until the bytes it covers are complete.
  putLittle(bytes, 0, 4);
  for (const GhostPose& s : track.samples) {
    for (float f : {s.position.x, s.position.y, s.position.z}) {
      std::memcpy(&word, &f, 4);
      putLittle(bytes, word, 4);
    }
    for (float c : {s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w})
      putLittle(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))), 2);
    // Hundredths of a degree: -12.5 becomes -1250, stored in two's complement as 64286.
    putLittle(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(lean * 100))), 2);
  }
  // The sum runs over bytes 0 to 15 and on from 20, stepping over its own four bytes.
  const uint32_t crc =
      crc32Update(crc32(std::string_view(bytes).substr(0, 16)), std::string_view(bytes).substr(20));
  std::string sum;
  putLittle(sum, crc, 4);
  bytes.replace(16, 4, sum);
  return bytes;
}

// A track with a time must match to the hundredth. One without is matched by its length, loosely:
// against 0.98 s, a best of 1.05 s still fits and 1.20 s does not.
TEST(GhostTrack, ATrackBelongsToTheBestOfItsTime) {
  const GhostTrack track = sampleTrack();
  EXPECT_TRUE(track.belongsTo(98));
  EXPECT_FALSE(track.belongsTo(97)) << "a hundredth apart is another run";
  EXPECT_FALSE(track.belongsTo(3017));
  // Written before tracks carried their time: tied to the best by its length, 0.98 s here.
  std::string error;
  const std::optional<GhostTrack> old = GhostTrack::decode(untimed(track, -12.5f), error);
  ASSERT_TRUE(old) << error;
  // Zero means the track carries no time; the no_time case above shows the current format refusing
  // that same value.
  EXPECT_EQ(old->time, 0);
  ASSERT_EQ(old->samples.size(), 50u);
  EXPECT_EQ(old->samples[7].position, track.samples[7].position);
  // eulerAngles gives angles from 0 to 360, so a lean of -12.5 reads as 347.5.
  EXPECT_NEAR(old->samples[7].modelRotation.eulerAngles().z, 360 - 12.5f, 0.01f) << "its lean";
  EXPECT_TRUE(old->belongsTo(98));
  EXPECT_TRUE(old->belongsTo(105));
  EXPECT_FALSE(old->belongsTo(120));
}

// Fifty samples span 49 steps. A time before the first sample gives the first pose, one past the
// last gives the last pose, and a track with no samples gives the origin instead of reading
// outside its list.
TEST(GhostTrack, PosesBetweenSamplesAreInterpolatedAndHeldAtTheEnd) {
  const GhostTrack track = sampleTrack();
  EXPECT_NEAR(track.duration(), 49 * 0.02, 1e-6);
  const GhostPose start = track.poseAt(-1);
  EXPECT_EQ(start.position, track.samples[0].position);
  // A quarter of the way from sample 10 to sample 11.
  const GhostPose between = track.poseAt(10.25 * 0.02);
  // Sample 10 has x 5 and sample 11 has 5.5, so a quarter of the way is 5.125. Likewise z goes
  // from -290.25 to -290, yaw from 15 to 15.375, and the lean from -7 to -7.175.
  EXPECT_NEAR(between.position.x, 5.125f, 1e-4f);
  EXPECT_NEAR(between.position.z, -290.f, 1e-3f);
  EXPECT_NEAR(between.rotation.eulerAngles().y, 15.375f, 1e-2f);
  EXPECT_NEAR(between.modelOffset.y, 0.03075f, 1e-5f);
  EXPECT_NEAR(between.modelRotation.eulerAngles().z, 360 - 7.175f, 1e-2f);
  const GhostPose end = track.poseAt(100);
  EXPECT_EQ(end.position, track.samples.back().position);
  EXPECT_EQ(GhostTrack().poseAt(1).position, Vec3{});
}

}  // namespace
}  // namespace rw::test
