// The command line: every option of a run, parsed before anything starts so a typo
// stops the program with a clear message instead of running the wrong game.
#pragma once

#include <optional>
#include <string>

#include "platform/core/AppServices.h"
#include "platform/core/Math.h"

namespace rw::app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::string scene = "0";            // build index, shipped name or file path
  std::optional<std::string> prefs;   // file; see SaveData for the default
  // Keep progress in the user's data folder even in a headless or scripted run.
  bool userData = false;
  float dt = 1.f / 60.f;
  float physicsStep = 0.02f;
  uint32_t seed = 1;
  Vec2 screen{1280, 720};
  bool screenGiven = false;  // --screen was given: the window takes it over the size it kept
  float pixelDensity = 1;    // screen pixels per point (a headless run's phone)
  ScreenInsets safeArea;     // pixels kept clear at the screen's edges
  bool networkReachable = true;
  std::optional<std::string> ads;
  // The world board to use (saved as the settings' board address); none: the saved one.
  std::optional<std::string> board;
  std::optional<std::string> record;
  // Replay a run file (or "-", standard input) headless and print its verdict.
  std::optional<std::string> verify;
  // Window build: write a PNG of the window after the last frame; stop after N frames.
  std::optional<std::string> screenshot;
  std::optional<long long> frames;
  // Print the run's performance figures as one JSON line on standard output at the end.
  bool stats = false;

  // A run that must play the same every time: driven by a script, or recorded to be
  // replayed by one. It starts from nothing the player saved and leaves nothing behind.
  bool reproducible() const { return script || record; }
};

// False with the reason in `error` on an unknown option, a missing or bad value.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string optionsHelp();

}  // namespace rw::app
