/*
 * Turns the argument list into an Options value, left to right, and stops at the first argument it
 * cannot accept. Options that take a value fetch it through one shared lambda; numbers and sizes
 * are then range-checked before they are stored. File names, the scene and the ad list are kept as
 * typed for later code to judge, and a repeated option keeps its last value.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rw::app {

namespace {

// Accepts a number above 0 and up to 1 that fills the whole string: "0.02" passes, while "0",
// "1.5", "0.02s" and "nan" fail. Empty text needs its own test because strtod then leaves `end` on
// the terminator, just as after a complete number.
bool parsePositive(const std::string& text, float& out) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0 || v > 1) return false;
  out = static_cast<float>(v);
  return true;
}

bool parseSeed(const std::string& text, uint32_t& out) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the result, so "-18446744073709551615" would otherwise
  // come out as 1. A number too long for 64 bits comes back as the largest value and fails the
  // range test.
  if (text.empty() || text[0] == '-' || *end != '\0' || v > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

bool parseScreen(const std::string& text, Vec2& out) {
  unsigned w = 0, h = 0;
  char tail = 0;
  // The trailing %c catches leftover text: "1280x720" converts two items and passes, "1280x720p"
  // converts three and is refused.
  if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &tail) != 2) return false;
  // A negative side wraps to a huge unsigned value in sscanf, so the upper limit refuses it too.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

}  // namespace

// The defaults shown in brackets repeat the initial values in Options by hand, so a change to one
// must be made in the other.
std::string optionsHelp() {
  return "Usage: ringwake [options]\n"
         "  --help                 show this text\n"
         "  --version              print the version\n"
         "  --headless             run without a window\n"
         "  --script FILE|-        run a scripted session (JSON lines; - reads standard input)\n"
         "  --scene S              first scene: build index, shipped name or scene file (0)\n"
         "  --prefs FILE           preference store file, created if absent (the window\n"
         "                         build keeps it in the user's data folder; other runs\n"
         "                         in memory)\n"
         "  --user-data            keep progress in the user's data folder in a headless or\n"
         "                         scripted run too\n"
         "  --dt S                 fixed frame duration in seconds (1/60)\n"
         "  --physics-step S       physics step in seconds (0.02)\n"
         "  --seed N               seed of the engine's random numbers (1)\n"
         "  --screen WxH           screen size in pixels (1280x720)\n"
         "  --network reachable|unreachable   what network reachability answers (reachable)\n"
         "  --ads LIST             offline ad networks, e.g. admob=fill,startapp=nofill,\n"
         "                         lumo=unsupported,lumo-result=skipped (all fill, finished)\n"
         "  --record FILE          (window build) write the session's input as a script\n"
         "  --screenshot FILE      (window build) write a PNG of the window at the end\n"
         "  --frames N             (window build) stop after N frames\n"
         "  --stats                print the run's performance figures as a JSON line\n"
         "\n"
         "Without --headless the game opens its window; F11 toggles full screen.\n";
}

// On failure `out` may already hold the options read so far, so callers should use it only after
// true. --help and --version just set flags; a bad argument after them still fails the parse.
bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves `i` past the value so that the loop does not read it as an option. The next argument
    // is taken whatever it looks like: "--script --headless" names a script called "--headless".
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--script") {
      if (!value(v)) return false;
      out.script = v;
    } else if (arg == "--scene") {
      if (!value(v)) return false;
      out.scene = v;
    } else if (arg == "--prefs") {
      if (!value(v)) return false;
      out.prefs = v;
    } else if (arg == "--user-data") {
      out.userData = true;
    } else if (arg == "--dt" || arg == "--physics-step") {
      if (!value(v)) return false;
      float& target = arg == "--dt" ? out.dt : out.physicsStep;
      if (!parsePositive(v, target)) {
        error = arg + " takes seconds greater than 0 and at most 1, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      if (!parseSeed(v, out.seed)) {
        error = "--seed takes an integer from 0 to 4294967295, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--screen") {
      if (!value(v)) return false;
      if (!parseScreen(v, out.screen)) {
        error = "--screen takes WIDTHxHEIGHT in pixels, such as 1280x720, not \"" + v + "\"";
        return false;
      }
      // The default size can also be typed in full, so comparing sizes could not tell a request
      // from the default; this flag does.
      out.screenGiven = true;
    } else if (arg == "--network") {
      if (!value(v)) return false;
      if (v != "reachable" && v != "unreachable") {
        error = "--network takes reachable or unreachable, not \"" + v + "\"";
        return false;
      }
      out.networkReachable = v == "reachable";
    } else if (arg == "--ads") {
      if (!value(v)) return false;
      // Nothing is checked here; setUpEngine reports a list it cannot honour.
      out.ads = v;
    } else if (arg == "--record") {
      if (!value(v)) return false;
      out.record = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      out.screenshot = v;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      // strtoll returns its largest value on overflow, so a number with too many digits is refused
      // by the upper limit.
      if (v.empty() || *end != '\0' || n < 1 || n > 100000000) {
        error = "--frames takes a whole number from 1 to 100000000, not \"" + v + "\"";
        return false;
      }
      out.frames = n;
    } else if (arg == "--stats") {
      out.stats = true;
    } else {
      error = "unknown option \"" + arg + "\" (--help lists the options)";
      return false;
    }
  }
  return true;
}

}  // namespace rw::app
