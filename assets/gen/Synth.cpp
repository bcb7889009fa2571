/*
 * Provides the building blocks for synthesized audio: wave tables, enveloped notes, noise,
 * filters, levelling and packing into a clip. Callers share one plain buffer of floats, into which
 * notes are added and which the filters change in place. finish() belongs after the mixing and
 * filtering, since it bends and scales the whole buffer to its final peak. The wave tables are
 * built once, on first use, and then just read.
 */
#include "assets/gen/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/gen/ArtRandom.h"

namespace rw {

namespace {

constexpr int kTableSize = 2048;
// Wave values serve as indices into the tables, so they must run from 0 to kWaves - 1.
constexpr int kWaves = 5;

// Additive single cycles, so notes up to the top of the melody range stay clean.
const std::array<std::array<float, kTableSize + 1>, kWaves>& tables() {
  static const auto t = [] {
    std::array<std::array<float, kTableSize + 1>, kWaves> out{};
    for (int w = 0; w < kWaves; ++w) {
      float peak = 0;
      // Runs one step past the cycle: the extra entry repeats the start, so interpolation can read
      // i + 1 without wrapping.
      for (int i = 0; i <= kTableSize; ++i) {
        const float x = 2.f * kPi * float(i) / float(kTableSize);
        float v = 0;
        for (int h = 1; h <= 16; ++h) {
          const float fh = float(h);
          switch (static_cast<Wave>(w)) {
            case Wave::Sine: v += h == 1 ? std::sin(x) : 0.f; break;
            case Wave::Triangle:
              if (h % 2) v += ((h / 2) % 2 ? -1.f : 1.f) * std::sin(fh * x) / (fh * fh);
              break;
            // The weight falls from 17/18 at the first harmonic to 1/9 at the sixteenth, which
            // softens the ripple an abrupt end of the series would cause.
            case Wave::Saw: v += std::sin(fh * x) / fh * (1.f - fh / 18.f); break;
            case Wave::Square:
              if (h % 2) v += std::sin(fh * x) / fh * (1.f - fh / 18.f);
              break;
            case Wave::Bell:
              if (h == 1) v += std::sin(x);
              if (h == 2) v += 0.35f * std::sin(2.f * x);
              if (h == 4) v += 0.18f * std::sin(4.f * x);
              break;
          }
        }
        out[size_t(w)][size_t(i)] = v;
        peak = std::max(peak, std::abs(v));
      }
      // Brings each wave to a peak of 1, so a note's gain means the same for all of them.
      for (float& v : out[size_t(w)]) v /= peak;
    }
    return out;
  }();
  return t;
}

}  // namespace

// Phase counts cycles and may be negative: -0.25 reads the table at 0.75. The min() covers a
// fraction that rounds up to exactly 1.
float Synth::wave(Wave w, float phase) {
  const auto& table = tables()[size_t(w)];
  const float x = (phase - std::floor(phase)) * float(kTableSize);
  const int i = std::min(int(x), kTableSize - 1);
  const float f = x - float(i);
  return table[size_t(i)] + (table[size_t(i + 1)] - table[size_t(i)]) * f;
}

// Adds the note to what the buffer holds and grows the buffer when needed, so notes may overlap
// and come in any order.
void Synth::note(std::vector<float>& buffer, const Note& n) {
  const size_t first = samples(std::max(n.start, 0.f));
  const size_t count = samples(n.length + n.release);
  if (buffer.size() < first + count) buffer.resize(first + count, 0.f);
  const size_t attack = std::max<size_t>(samples(n.attack), 1);
  const size_t held = samples(n.length);
  const float release = std::max(float(samples(n.release)), 1.f);
  // The decay runs as a per-sample factor: level = sustain + (1 - sustain) * fall.
  const float factor = std::exp(-1.f / (std::max(n.decay, 1e-4f) * float(kRate)));
  const float step = n.frequency / float(kRate);
  const float* table = tables()[size_t(n.wave)].data();
  float fall = 1.f, phase = 0.f;
  for (size_t i = 0; i < count; ++i) {
    float level;
    if (i < attack) {
      level = float(i) / float(attack);
    } else {
      level = n.sustain + (1.f - n.sustain) * fall;
      fall *= factor;
    }
    // Scales whatever level the envelope has reached, so a note released during its attack does
    // not jump.
    if (i > held) level *= std::max(0.f, 1.f - float(i - held) / release);
    const float x = phase * float(kTableSize);
    const int k = std::min(int(x), kTableSize - 1);
    const float sample = table[k] + (table[k + 1] - table[k]) * (x - float(k));
    buffer[first + i] += n.gain * level * sample;
    float f = step;
    if (n.vibrato > 0) {
      const float t = float(i) / float(kRate);
      // Vibrato 1 swings the pitch by 5.78 percent, close to a semitone, 5.5 times a second, and
      // eases in over the first half second.
      f *= 1.f + 0.0578f * n.vibrato * std::sin(2.f * kPi * 5.5f * t) * std::min(t * 2.f, 1.f);
    }
    phase += f;
    // One subtraction is enough as long as the frequency stays below the sample rate.
    if (phase >= 1.f) phase -= 1.f;
  }
}

std::vector<float> Synth::noise(size_t count, uint32_t seed) {
  ArtRandom rnd(seed);
  std::vector<float> out(count);
  for (float& v : out) v = rnd.range(-1.f, 1.f);
  return out;
}

void Synth::lowpass(std::vector<float>& buffer, float cutoffHz) {
  const float a = 1.f - std::exp(-2.f * kPi * cutoffHz / float(kRate));
  float y = 0;
  for (float& v : buffer) {
    y += a * (v - y);
    v = y;
  }
}

void Synth::lowpassLoop(std::vector<float>& buffer, float cutoffHz) {
  const float a = 1.f - std::exp(-2.f * kPi * cutoffHz / float(kRate));
  float y = 0;
  // A dry run that writes nothing: it leaves y as it stands at the loop's end, so the second pass
  // joins the last sample to the first.
  for (float v : buffer) y += a * (v - y);
  for (float& v : buffer) {
    y += a * (v - y);
    v = y;
  }
}

void Synth::wrapTail(std::vector<float>& buffer, size_t loopSamples) {
  if (loopSamples == 0) return;
  // Folds the ringing past the loop back on its start: with a loop of 100, sample 250 is added to
  // sample 50.
  for (size_t i = loopSamples; i < buffer.size(); ++i) buffer[i % loopSamples] += buffer[i];
  buffer.resize(loopSamples, 0.f);
}

void Synth::finish(std::vector<float>& buffer, float peak) {
  float loudest = 0;
  for (float& v : buffer) {
    if (!std::isfinite(v)) v = 0;
    // A rational tanh: the same gentle knee at a fraction of the cost.
    const float x = std::clamp(v, -3.f, 3.f);
    // Gives 0.78 for 1 and exactly 1 for 3. Beyond 3 the formula would keep growing, hence the
    // clamp.
    v = x * (27.f + x * x) / (27.f + 9.f * x * x);
    loudest = std::max(loudest, std::abs(v));
  }
  // A silent buffer has no peak to scale by and stays silent.
  if (loudest <= 0) return;
  const float k = peak / loudest;
  for (float& v : buffer) v *= k;
}

// Equal temperament around note 69 = 440 Hz; 12 steps double the pitch, so 81 gives 880.
float Synth::midi(int n) { return 440.f * std::pow(2.f, float(n - 69) / 12.f); }

std::shared_ptr<AudioClip> Synth::clip(const std::string& name, std::vector<float> s) {
  auto c = std::make_shared<AudioClip>(name);
  c->sampleRate = kRate;
  c->samples() = std::move(s);
  return c;
}

}  // namespace rw
