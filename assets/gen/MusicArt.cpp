#include "assets/gen/MusicArt.h"

#include <cmath>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/ArtTable.h"
#include "assets/gen/Synth.h"

namespace rw {

namespace {

struct Song {
  float bpm;
  int roots[4];   // one chord per two bars, as note numbers
  bool minor[4];  // chord quality
  int scale[5];   // the melody's pentatonic steps above the key note
  int key;        // the melody's key note
  Wave lead;
  Wave pad;
  bool drive;  // eighth-note bass and a full kit
  uint32_t seed;
};

constexpr int kBars = 8;

// Adds a rendered sound into the song at `at` seconds.
void stamp(std::vector<float>& out, const std::vector<float>& sound, float at) {
  const size_t first = Synth::samples(at);
  if (out.size() < first + sound.size()) out.resize(first + sound.size(), 0.f);
  for (size_t i = 0; i < sound.size(); ++i) out[first + i] += sound[i];
}

// High-passed noise with a quick fade: hats and snares.
std::vector<float> noiseHit(float length, float decay, float gain, float cutoff, uint32_t seed) {
  auto n = Synth::noise(Synth::samples(length), seed);
  const float a = 1.f - std::exp(-2.f * kPi * cutoff / float(Synth::kRate));
  const float fade = std::exp(-1.f / (decay * float(Synth::kRate)));
  float lo = 0, level = gain;
  for (size_t i = 0; i < n.size(); ++i) {
    lo += a * (n[i] - lo);
    n[i] = (n[i] - lo) * level * std::min(1.f, float(i) / 44.f);
    level *= fade;
  }
  return n;
}

// A sine thump whose pitch drops from 135 Hz to 45 Hz as it fades.
std::vector<float> kick(float gain) {
  std::vector<float> out(Synth::samples(0.3f));
  const float sweepFade = std::exp(-1.f / (0.03f * float(Synth::kRate)));
  const float fade = std::exp(-1.f / (0.09f * float(Synth::kRate)));
  float phase = 0, sweep = 1.f, level = gain;
  for (size_t i = 0; i < out.size(); ++i) {
    phase += (45.f + 90.f * sweep) / float(Synth::kRate);
    out[i] = level * Synth::wave(Wave::Sine, phase) * std::min(1.f, float(i) / 88.f);
    sweep *= sweepFade;
    level *= fade;
  }
  return out;
}

void drums(std::vector<float>& out, const Song& song, float beat) {
  const float bar = beat * 4.f;
  const auto hatStrong = noiseHit(0.06f, 0.015f, 0.08f, 6000.f, song.seed);
  const auto hatWeak = noiseHit(0.06f, 0.015f, 0.05f, 6000.f, song.seed + 1u);
  const auto snare = song.drive ? noiseHit(0.2f, 0.07f, 0.3f, 1200.f, song.seed + 2u)
                                : noiseHit(0.12f, 0.03f, 0.12f, 2500.f, song.seed + 2u);
  const auto thump = kick(song.drive ? 0.55f : 0.4f);
  for (int b = 0; b < kBars; ++b)
    for (int e = 0; e < 8; ++e) {
      const float at = float(b) * bar + float(e) * beat * 0.5f;
      stamp(out, e % 2 ? hatWeak : hatStrong, at);
      const bool kickHere = song.drive ? e % 2 == 0 : (e == 0 || e == 5);
      const bool snareHere = song.drive ? (e == 2 || e == 6) : e == 4;
      if (kickHere) stamp(out, thump, at);
      if (snareHere) stamp(out, snare, at);
    }
}

// Chords and bass: each chord's two bars are rendered once and laid down twice.
void harmony(std::vector<float>& out, const Song& song, float beat) {
  const float bar = beat * 4.f;
  for (int c = 0; c < 4; ++c) {
    const int root = song.roots[c];
    const int third = song.minor[c] ? 3 : 4;
    std::vector<float> chordBar;
    for (int step : {0, third, 7, 12})
      Synth::note(chordBar, {song.pad, Synth::midi(root + 12 + step), 0.f, bar - 0.05f, 0.06f,
                             0.05f, 0.6f, 0.6f, 0.15f, 0.08f});
    // Bass: the root on the beat (eighths when driving), with an octave hop.
    const int hits = song.drive ? 8 : 4;
    for (int h = 0; h < hits; ++h) {
      const int n = root - 12 + ((h % 4 == 3) ? 12 : 0);
      Synth::note(chordBar, {song.drive ? Wave::Square : Wave::Triangle, Synth::midi(n),
                             float(h) * bar / float(hits), bar / float(hits) * 0.7f,
                             song.drive ? 0.12f : 0.22f, 0.004f, 0.08f, 0.6f, 0.04f, 0.f});
    }
    for (int repeat = 0; repeat < 2; ++repeat)
      stamp(out, chordBar, (float(c) * 2.f + float(repeat)) * bar);
  }
}

// The melody walks the pentatonic scale in small steps, landing on chord tones at the
// start of each bar; the second half answers the first with a different ending.
void melody(std::vector<float>& out, const Song& song, float beat) {
  ArtRandom rnd(song.seed);
  const float eighth = beat * 0.5f;
  int degree = 5;                           // index into the scale across two octaves
  std::vector<std::pair<int, int>> phrase;  // (eighth index, scale degree)
  for (int e = 0; e < 16 * 2; ++e) {
    const bool strong = e % 8 == 0;
    if (!strong && rnd.unit() < 0.3f) continue;
    degree += int(rnd.range(-2.f, 3.f));
    degree = std::max(0, std::min(degree, 9));
    phrase.push_back({e, degree});
  }
  for (int half = 0; half < 2; ++half)
    for (size_t i = 0; i < phrase.size(); ++i) {
      const auto [e, d] = phrase[i];
      int deg = d;
      if (half == 1 && e >= 24) deg = std::max(0, d - 2 + (e % 3));
      const int n = song.key + 12 * (deg / 5) + song.scale[deg % 5];
      const int next = i + 1 < phrase.size() ? phrase[i + 1].first : 32;
      const float len = float(next - e) * eighth * 0.8f;
      const float at = (float(half) * 32.f + float(e)) * eighth;
      Synth::note(out, {song.lead, Synth::midi(n + 12), at, len, 0.13f, 0.008f, 0.15f, 0.55f, 0.08f,
                        len > beat ? 0.15f : 0.f});
    }
}

// A song is rendered when it is first played, not when a scene names it.
std::shared_ptr<AudioClip> render(const std::string& name, const Song& song) {
  const float beat = 60.f / song.bpm;
  const size_t loop = Synth::samples(beat * 4.f * float(kBars));
  auto clip = std::make_shared<AudioClip>(name);
  clip->sampleRate = Synth::kRate;
  clip->renderLater(loop, [song, beat, loop](std::vector<float>& out) {
    harmony(out, song, beat);
    melody(out, song, beat);
    drums(out, song, beat);
    Synth::wrapTail(out, loop);
    Synth::finish(out, 0.85f);
  });
  return clip;
}

std::shared_ptr<AudioClip> menu(const std::string& name) {
  // C, Am, F, G.
  return render(name, {100.f,
                       {48, 45, 41, 43},
                       {false, true, false, false},
                       {0, 2, 4, 7, 9},
                       60,
                       Wave::Bell,
                       Wave::Triangle,
                       false,
                       1234u});
}

std::shared_ptr<AudioClip> race(const std::string& name) {
  // Am, F, C, G.
  return render(name, {132.f,
                       {45, 41, 48, 43},
                       {true, false, false, false},
                       {0, 3, 5, 7, 10},
                       57,
                       Wave::Saw,
                       Wave::Saw,
                       true,
                       4321u});
}

const ArtTable<AudioClip>& table() {
  static const ArtTable<AudioClip> t({{"menu_music", menu}, {"race_music", race}});
  return t;
}

}  // namespace

std::shared_ptr<AudioClip> MusicArt::make(const std::string& name) { return table().make(name); }
std::vector<std::string> MusicArt::names() { return table().names(); }

}  // namespace rw
