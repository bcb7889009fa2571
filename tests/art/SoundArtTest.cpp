// Sounds have their documented lengths, stay within [-1, 1], are audible, and loops join
// without a click.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/gen/GameArt.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "tests/art/AssetDoc.h"

namespace rw {
namespace {

class SoundArtTest : public ::testing::Test {
 protected:
  void SetUp() override { installGameArt(engine); }
  std::shared_ptr<AudioClip> clip(const std::string& name) {
    return engine.assets().find<AudioClip>(name);
  }
  Engine engine;
};

// Root mean square, a measure of loudness: {0.5, -0.5} gives sqrt(0.5 / 2) = 0.5. The sum is kept
// in double so that long clips lose little precision, and an empty clip gives 0 instead of
// dividing by zero.
float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.f : float(std::sqrt(sum / double(s.size())));
}

TEST_F(SoundArtTest, AClipIsRenderedWhenFirstReadAtTheLengthItGaveBefore) {
  for (const auto& row : test::AssetDoc::load().section("Audio clips")) {
    auto c = clip(row.name);
    ASSERT_NE(c, nullptr) << row.name;
    // Must be read before samples(), since the test compares the length given before rendering
    // with the result. At 44100 samples a second, 0.6 s has to give 26460 samples.
    const float before = c->length();
    const size_t rendered = c->samples().size();
    EXPECT_EQ(rendered, static_cast<size_t>(std::lround(before * float(c->sampleRate))))
        << row.name;
    EXPECT_EQ(c->length(), before) << row.name;
  }
}

TEST_F(SoundArtTest, ClipsHaveTheirLengthAndStayInRange) {
  for (const auto& row : test::AssetDoc::load().section("Audio clips")) {
    auto c = clip(row.name);
    ASSERT_NE(c, nullptr) << row.name;
    EXPECT_EQ(c->sampleRate, 44100) << row.name;
    // The tolerance of 0.01 s is 441 samples at this rate.
    EXPECT_NEAR(c->length(), test::AssetDoc::seconds(row.second), 0.01f) << row.name;
    for (float v : c->samples()) {
      ASSERT_TRUE(std::isfinite(v)) << row.name;
      ASSERT_LE(std::abs(v), 1.f) << row.name;
    }
    EXPECT_GT(rms(c->samples()), 0.02f) << row.name << " is nearly silent";
  }
}

TEST_F(SoundArtTest, LoopsJoinWithoutAClickAndOneShotsEndInSilence) {
  for (const auto& row : test::AssetDoc::load().section("Audio clips")) {
    const auto& s = clip(row.name)->samples();
    ASSERT_GT(s.size(), 2u);
    if (row.what.rfind("Loop", 0) == 0) {
      // The jump over the seam is no bigger than the clip's ordinary sample-to-sample steps.
      float step = 0;
      // Finds the clip's largest step between neighbours, which sets how big a jump its seam may
      // make.
      for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
      // Half the largest step is allowed, but at least 0.05, and the next check caps it at 0.1. A
      // step of 0.02 allows 0.05, 0.16 allows 0.08, and 0.3 would allow 0.15 but is held under
      // 0.1.
      EXPECT_LE(std::abs(s.front() - s.back()), std::max(0.05f, step * 0.5f)) << row.name;
      EXPECT_LT(std::abs(s.front() - s.back()), 0.1f) << row.name;
    } else {
      // A one-shot that stops or starts far from zero would be heard as a click.
      EXPECT_LT(std::abs(s.back()), 0.02f) << row.name;
      EXPECT_LT(std::abs(s.front()), 0.05f) << row.name;
    }
  }
}

TEST_F(SoundArtTest, TheGoBeepIsHigherThanTheLightBeep) {
  // Estimates pitch by counting sign changes per second. A pure tone changes sign twice per cycle,
  // so 440 Hz gives about 880; the factor of two cancels when two clips are compared.
  auto crossings = [](const std::vector<float>& s) {
    size_t n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return float(n) / (float(s.size()) / 44100.f);
  };
  EXPECT_GT(crossings(clip("go_beep")->samples()), 1.6f * crossings(clip("light_beep")->samples()));
}

TEST_F(SoundArtTest, TheTwoMusicLoopsDiffer) {
  // Different sample counts are enough to prove that the two loops are not the same recording.
  EXPECT_NE(clip("menu_music")->samples().size(), clip("race_music")->samples().size());
  EXPECT_GT(rms(clip("race_music")->samples()), 0.05f);
  EXPECT_GT(rms(clip("menu_music")->samples()), 0.05f);
}

}  // namespace
}  // namespace rw
