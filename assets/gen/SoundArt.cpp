/*
 * Synthesizes the sound effects from sines, noise and notes instead of loading recordings. A maker
 * fills a buffer of samples, levels it with Synth::finish and wraps it in a clip. The table pairs
 * a sound's name with a later<> wrapper, which returns a clip of known length at once and runs the
 * maker when the samples are needed. A maker's buffer length and the milliseconds in the table
 * therefore have to change together. The engine and rotor makers also have to end where they
 * begin, because they are played as loops.
 */
#include "assets/gen/SoundArt.h"

#include <algorithm>
#include <cmath>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/ArtTable.h"
#include "assets/gen/Synth.h"

namespace rw {

namespace {

constexpr float kRate = float(Synth::kRate);

// A short, bright tick with a soft body: the interface's click.
std::shared_ptr<AudioClip> click(const std::string& name) {
  std::vector<float> s(Synth::samples(0.08f));
  auto n = Synth::noise(s.size(), 5u);
  // The pitch slides from 1600 Hz down towards 900 Hz, so phase is summed sample by sample; sin(2
  // pi f t) with a changing f would bend the pitch wrongly.
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    const float f = 900.f + 700.f * std::exp(-t / 0.01f);
    phase += f / kRate;
    // Ramps up over 0.5 ms and down over the last 10 ms, so the clip starts and ends near zero and
    // adds no click of its own.
    const float tail = std::min({1.f, (0.08f - t) / 0.01f, t / 0.0005f});
    s[i] = (std::sin(2.f * kPi * phase) * std::exp(-t / 0.014f) +
            0.5f * n[i] * std::exp(-t / 0.0015f)) *
           tail;
  }
  Synth::finish(s, 0.8f);
  return Synth::clip(name, std::move(s));
}

// One second that repeats exactly: whole cycles of every partial and noise that wraps.
std::vector<float> periodicNoise(uint32_t seed, float cutoff) {
  auto n = Synth::noise(Synth::samples(1.f), seed);
  // Two passes cut the highs more steeply than one. The loop version of the filter is needed, as
  // the plain one starts from silence and would leave a step at the seam.
  Synth::lowpassLoop(n, cutoff);
  Synth::lowpassLoop(n, cutoff);
  return n;
}

// The partials and the 11 Hz pulse are whole numbers of hertz, so in the one-second buffer they
// complete whole cycles and the end meets the start. A partial of 55.5 Hz would stop half way
// through a cycle and tick on each repeat.
std::shared_ptr<AudioClip> engine(const std::string& name) {
  auto rumble = periodicNoise(21u, 400.f);
  std::vector<float> s(rumble.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    auto part = [&](float hz, float amp) { return amp * std::sin(2.f * kPi * hz * t); };
    // Swings the loudness between 0.5 and 1, one swing for five cycles of the 55 Hz tone.
    const float firing = 0.75f + 0.25f * std::sin(2.f * kPi * 11.f * t);
    // The twice-filtered noise has lost much of its level, hence the large factor on the rumble.
    s[i] = firing * (part(55, 0.5f) + part(110, 0.35f) + part(165, 0.22f) + part(220, 0.12f) +
                     part(330, 0.06f)) +
           rumble[i] * 6.f;
  }
  Synth::finish(s, 0.7f);
  return Synth::clip(name, std::move(s));
}

std::shared_ptr<AudioClip> rotor(const std::string& name) {
  auto air = periodicNoise(33u, 900.f);
  std::vector<float> s(air.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    // The sixth power narrows a raised cosine into 20 short beats a second: 1 at the peak, but
    // about 0.016 a quarter cycle away. The 20, 40 and 80 Hz terms all fit the second in whole
    // cycles, which keeps the loop seamless.
    const float chop = std::pow(0.5f + 0.5f * std::cos(2.f * kPi * 20.f * t), 6.f);
    // The 0.15 leaves some air audible between the beats.
    s[i] = air[i] * 10.f * (0.15f + chop) + 0.4f * std::sin(2.f * kPi * 40.f * t) * chop +
           0.2f * std::sin(2.f * kPi * 80.f * t);
  }
  Synth::finish(s, 0.7f);
  return Synth::clip(name, std::move(s));
}

// Adds one struck bell for each pair of pitch in hertz and start in seconds. Hits are summed, so
// an earlier one rings on under the next, and a hit that starts past `length` adds nothing.
std::vector<float> bells(const std::vector<std::pair<float, float>>& hitsHzAt, float length) {
  std::vector<float> s(Synth::samples(length));
  for (const auto& [hz, at] : hitsHzAt)
    for (size_t i = Synth::samples(at); i < s.size(); ++i) {
      const float t = float(i) / kRate - at;
      const float attack = std::min(1.f, t / 0.002f);
      // The overtones sit at 2.76 and 5.4 times the pitch, not at whole multiples, which sounds
      // like metal, and the higher they are the faster they die. Pitches need to leave room for
      // them: 1975.5 Hz puts the top one near 10.7 kHz.
      s[i] += attack * (std::sin(2 * kPi * hz * t) * std::exp(-t / 0.25f) +
                        0.4f * std::sin(2 * kPi * hz * 2.76f * t) * std::exp(-t / 0.08f) +
                        0.2f * std::sin(2 * kPi * hz * 5.4f * t) * std::exp(-t / 0.04f));
    }
  return s;
}

std::shared_ptr<AudioClip> chime(const std::string& name) {
  auto s = bells({{1318.5f, 0.f}, {1975.5f, 0.07f}}, 0.7f);
  // The bells still have some 6 to 8 percent of their level at 0.7 s, so the last 2000 samples
  // (about 45 ms) fade to avoid a cut-off click.
  for (size_t i = 0; i < s.size(); ++i) s[i] *= std::min(1.f, float(s.size() - i) / 2000.f);
  Synth::finish(s, 0.8f);
  return Synth::clip(name, std::move(s));
}

std::shared_ptr<AudioClip> beep(const std::string& name, float hz, float length) {
  std::vector<float> s;
  // The held part and the 0.03 s release add up to `length`; the resize then pins the exact sample
  // count that later<> announces.
  Synth::note(s, {Wave::Square, hz, 0.f, length - 0.03f, 0.5f, 0.004f, 0.2f, 0.8f, 0.03f, 0.f});
  s.resize(Synth::samples(length), 0.f);
  Synth::finish(s, 0.75f);
  return Synth::clip(name, std::move(s));
}

// These wrappers fix pitch and length, because later<> takes a maker that has the name as its sole
// argument. The go beep is one octave above the light beep.
std::shared_ptr<AudioClip> lightBeep(const std::string& name) { return beep(name, 880.f, 0.2f); }
std::shared_ptr<AudioClip> goBeep(const std::string& name) { return beep(name, 1760.f, 0.5f); }

std::shared_ptr<AudioClip> fanfare(const std::string& name) {
  std::vector<float> s;
  const int lead[] = {67, 72, 76};
  // Each lead note holds 0.11 s and releases for 0.04 s, so it ends just as the next begins 0.15 s
  // later.
  for (int i = 0; i < 3; ++i)
    Synth::note(s, {Wave::Saw, Synth::midi(lead[i]), 0.15f * float(i), 0.11f, 0.3f, 0.01f, 0.1f,
                    0.7f, 0.04f, 0.f});
  Synth::note(s, {Wave::Saw, Synth::midi(79), 0.45f, 0.45f, 0.32f, 0.01f, 0.2f, 0.7f, 0.1f, 0.2f});
  // The closing chord enters at 1.0 s, when the long lead note has finished its release (0.45 +
  // 0.45 + 0.1). Its four voices are quieter than the lead since they add up. With its release it
  // lasts until 2.35 s, inside the 2.4 s clip.
  for (int n : {60, 64, 67, 72})
    Synth::note(s, {Wave::Saw, Synth::midi(n), 1.0f, 1.0f, 0.16f, 0.02f, 0.4f, 0.6f, 0.35f, 0.25f});
  Synth::note(s,
              {Wave::Triangle, Synth::midi(36), 1.0f, 1.0f, 0.35f, 0.01f, 0.5f, 0.6f, 0.35f, 0.f});
  Synth::lowpass(s, 5000.f);
  s.resize(Synth::samples(2.4f), 0.f);
  Synth::finish(s, 0.85f);
  return Synth::clip(name, std::move(s));
}

std::shared_ptr<AudioClip> failJingle(const std::string& name) {
  std::vector<float> s;
  const int notes[] = {64, 63, 62, 61};
  // Steps down by semitones. The first three notes last 0.35 s with release but start 0.25 s
  // apart, so they overlap slightly. The last is held longer with vibrato and ends at 0.75 + 0.5 +
  // 0.15 = 1.4 s, the clip's full length.
  for (int i = 0; i < 4; ++i)
    Synth::note(s, {Wave::Triangle, Synth::midi(notes[i]), 0.25f * float(i), i == 3 ? 0.5f : 0.2f,
                    0.4f, 0.01f, 0.2f, 0.7f, 0.15f, i == 3 ? 0.35f : 0.f});
  s.resize(Synth::samples(1.4f), 0.f);
  Synth::finish(s, 0.8f);
  return Synth::clip(name, std::move(s));
}

// A noise burst whose brightness falls as it fades, over a deep thump.
std::vector<float> blast(float length, float bright, float decay, float thumpHz, uint32_t seed) {
  auto n = Synth::noise(Synth::samples(length), seed);
  std::vector<float> s(n.size());
  float y = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    // Brightness fades twice as fast as loudness, so the tail is duller than the start. The cutoff
    // settles towards 150 Hz, and the filter's coefficient is worked out anew for each sample.
    const float cutoff = 150.f + bright * std::exp(-t / (decay * 0.5f));
    y += (1.f - std::exp(-2.f * kPi * cutoff / kRate)) * (n[i] - y);
    // The thump sinks to half its pitch over 0.4 s, from 60 to 30 Hz for the explosion. Summing
    // phase keeps the wave continuous while it sinks.
    phase += thumpHz * (1.f - 0.5f * std::min(t / 0.4f, 1.f)) / kRate;
    const float env = std::min(1.f, t / 0.003f) * std::exp(-t / decay);
    // Forces the last 50 ms down to zero, whatever level the decay has left.
    const float end = std::min(1.f, (length - t) / 0.05f);
    s[i] = (y * 3.f + std::sin(2.f * kPi * phase) * std::exp(-t / 0.15f)) * env * end;
  }
  return s;
}

std::shared_ptr<AudioClip> explosion(const std::string& name) {
  auto s = blast(2.0f, 3500.f, 0.45f, 60.f, 77u);
  Synth::finish(s, 0.9f);
  return Synth::clip(name, std::move(s));
}

std::shared_ptr<AudioClip> gunShot(const std::string& name) {
  // Same recipe as the explosion, with a far shorter decay. The clip ends before the pitch drop
  // completes, so the thump goes from 150 to about 116 Hz.
  auto s = blast(0.18f, 9000.f, 0.035f, 150.f, 78u);
  Synth::finish(s, 0.8f);
  return Synth::clip(name, std::move(s));
}

std::shared_ptr<AudioClip> missileLaunch(const std::string& name) {
  const float length = 1.4f;
  auto n = Synth::noise(Synth::samples(length), 79u);
  std::vector<float> s(n.size());
  float lo = 0, lo2 = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    // The filter opens from 600 to 3100 Hz in the first 0.3 s, so the hiss brightens as the sound
    // swells.
    const float cutoff = 600.f + 2500.f * std::min(t / 0.3f, 1.f);
    const float a = 1.f - std::exp(-2.f * kPi * cutoff / kRate);
    lo += a * (n[i] - lo);
    // lo2 follows just the slow part of lo, below roughly 140 Hz. Subtracting it in the mix
    // removes the rumble and leaves a band of hiss.
    lo2 += 0.02f * (lo - lo2);
    // A faint whistle climbs from 300 to 650 Hz over the 1.4 s.
    phase += (300.f + 250.f * t) / kRate;
    const float env = std::min(1.f, t / 0.08f) * std::min(1.f, (length - t) / 0.6f);
    s[i] = ((lo - lo2) * 2.5f + 0.15f * std::sin(2.f * kPi * phase)) * env;
  }
  Synth::finish(s, 0.8f);
  return Synth::clip(name, std::move(s));
}

std::shared_ptr<AudioClip> hit(const std::string& name) {
  std::vector<float> s(Synth::samples(0.25f));
  auto n = Synth::noise(s.size(), 80u);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    const float end = std::min({1.f, (0.25f - t) / 0.02f, t / 0.0005f});
    // The three tones are not whole multiples of one another, so they ring like struck metal; the
    // noise lasts a few milliseconds and gives the impact.
    s[i] = (std::sin(2 * kPi * 520.f * t) * std::exp(-t / 0.06f) +
            0.6f * std::sin(2 * kPi * 1370.f * t) * std::exp(-t / 0.03f) +
            0.4f * std::sin(2 * kPi * 2230.f * t) * std::exp(-t / 0.02f) +
            n[i] * std::exp(-t / 0.004f)) *
           end;
  }
  Synth::finish(s, 0.85f);
  return Synth::clip(name, std::move(s));
}

// A dry wooden tick, the clock's last seconds: a short knock with a bright edge.
std::shared_ptr<AudioClip> clockTick(const std::string& name) {
  std::vector<float> s(Synth::samples(0.09f));
  auto n = Synth::noise(s.size(), 81u);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    const float end = std::min({1.f, (0.09f - t) / 0.01f, t / 0.0004f});
    // Built like hit(), but higher and much shorter: the main tone decays in 12 ms instead of 60,
    // so it knocks rather than rings.
    s[i] = (std::sin(2 * kPi * 1900.f * t) * std::exp(-t / 0.012f) +
            0.5f * std::sin(2 * kPi * 3100.f * t) * std::exp(-t / 0.006f) +
            0.7f * n[i] * std::exp(-t / 0.002f)) *
           end;
  }
  Synth::finish(s, 0.75f);
  return Synth::clip(name, std::move(s));
}

// The hull slamming into something: a deep thud under a wash of thrown water.
std::shared_ptr<AudioClip> hullThump(const std::string& name) {
  auto s = blast(0.7f, 1800.f, 0.18f, 70.f, 82u);
  Synth::finish(s, 0.9f);
  return Synth::clip(name, std::move(s));
}

// A sound is rendered when it is first played, not when a scene names it: its length is
// given here with its maker, and a test holds the two to the same number of samples.
// The length is in milliseconds: a float template argument is not taken by every compiler
// the game builds with.
template <std::shared_ptr<AudioClip> (*Make)(const std::string&), int Milliseconds>
std::shared_ptr<AudioClip> later(const std::string& name) {
  auto clip = std::make_shared<AudioClip>(name);
  clip->sampleRate = Synth::kRate;
  // The lambda copies `name` because it runs after this call returns. Make builds a complete clip,
  // from which just the samples are moved out.
  clip->renderLater(Synth::samples(static_cast<float>(Milliseconds) / 1000.f),
                    [name](std::vector<float>& out) { out = std::move(Make(name)->samples()); });
  return clip;
}

// The number beside a maker is its length in milliseconds: chime fills 0.7 s, so it is listed with
// 700.
const ArtTable<AudioClip>& table() {
  static const ArtTable<AudioClip> t({{"Button", later<click, 80>},
                                      {"engine_loop", later<engine, 1000>},
                                      {"rotor_loop", later<rotor, 1000>},
                                      {"ring_chime", later<chime, 700>},
                                      {"light_beep", later<lightBeep, 200>},
                                      {"go_beep", later<goBeep, 500>},
                                      {"finish_fanfare", later<fanfare, 2400>},
                                      {"fail_jingle", later<failJingle, 1400>},
                                      {"clock_tick", later<clockTick, 90>},
                                      {"hull_thump", later<hullThump, 700>},
                                      {"explosion", later<explosion, 2000>},
                                      {"gun_shot", later<gunShot, 180>},
                                      {"missile_launch", later<missileLaunch, 1400>},
                                      {"hit", later<hit, 250>}});
  return t;
}

}  // namespace

std::shared_ptr<AudioClip> SoundArt::make(const std::string& name) { return table().make(name); }
std::vector<std::string> SoundArt::names() { return table().names(); }

}  // namespace rw
