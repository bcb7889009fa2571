// Synth: the building blocks of the game's sounds and music: band-limited wave tables,
// enveloped notes rendered into a buffer, filtered noise, and the finishing steps
// (loop wrapping, peak normalising) that keep every clip within [-1, 1].
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace rw {

enum class Wave { Sine, Triangle, Saw, Square, Bell };

struct Note {
  Wave wave = Wave::Sine;
  float frequency = 440.f;
  float start = 0.f;     // seconds
  float length = 0.25f;  // seconds held before the release
  float gain = 0.2f;
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;  // level after the decay, relative to the peak
  float release = 0.08f;
  float vibrato = 0.f;  // depth in semitones, at 5.5 Hz
};

class Synth {
 public:
  static constexpr int kRate = 44100;

  // One cycle of the wave at phase in [0, 1), band-limited, peak about 1.
  static float wave(Wave w, float phase);
  // Adds the note into the buffer, growing it when the note runs past its end.
  static void note(std::vector<float>& buffer, const Note& n);
  // Seeded white noise in [-1, 1].
  static std::vector<float> noise(size_t samples, uint32_t seed);
  // One-pole low-pass in place.
  static void lowpass(std::vector<float>& buffer, float cutoffHz);
  // The same as a loop: the filter runs round twice so the end flows into the start.
  static void lowpassLoop(std::vector<float>& buffer, float cutoffHz);
  // Folds everything after `loopSamples` back onto the start (ringing notes carry over
  // the loop's seam) and cuts the buffer to the loop.
  static void wrapTail(std::vector<float>& buffer, size_t loopSamples);
  // Gentle saturation, then scales so the loudest sample is `peak`.
  static void finish(std::vector<float>& buffer, float peak);
  static size_t samples(float seconds) { return static_cast<size_t>(seconds * float(kRate)); }
  static float midi(int note);
  static std::shared_ptr<AudioClip> clip(const std::string& name, std::vector<float> samples);
};

}  // namespace rw
