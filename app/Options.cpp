/*
 * Turns the command line into a filled Options record, or into one sentence saying what is wrong
 * with it. parseOptions walks the arguments once from left to right and hands numbers, sizes and
 * insets to the small parsers above it, which report failure back so that it can complete the
 * message and stop. Fields whose option is not given keep the value they came with, so the caller
 * passes a freshly made record. File names, scenes, ad lists and board addresses are only stored
 * here; nothing is opened or looked up.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace rw::app {

namespace {

// Seconds in (0, 1]; empty on success, else what is wrong with the text.
std::string parseSeconds(const std::string& text, float& out) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so text left at `end` is refused, as in
  // "0.02s". It also reads "inf" and "nan"; isfinite is needed because a NaN would pass both range
  // comparisons.
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0 || v > 1)
    return "takes seconds greater than 0 and at most 1, not \"" + text + "\"";
  // The engine keeps durations as floats: one too small for a float would be 0 there (or
  // all but lose its precision), and time would stand still.
  if (!std::isnormal(static_cast<float>(v)))
    return "of " + text + " seconds is shorter than the engine can keep";
  // Written only after the checks, so a refused text leaves the caller's duration alone. 1e-50,
  // for one, is in range as a double but 0 as a float, and has been turned away by now.
  out = static_cast<float>(v);
  return {};
}

bool parseSeed(const std::string& text, uint32_t& out) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // strtoull takes a minus sign and wraps the value round, so a leading one is looked for in the
  // text itself. A number too big for 64 bits comes back as the largest unsigned long long, which
  // the last test refuses.
  if (text.empty() || text[0] == '-' || *end != '\0' || v > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// Digits only, at most kMaxScreenSide; sscanf's %u would wrap 4294967297 round to 1.
bool parseSide(std::string_view digits, unsigned& out) {
  constexpr unsigned kMaxScreenSide = 16384;
  // Five digits make at most 99999, so the sum below cannot overflow. Leading zeros count towards
  // the five: "00720" gives 720, "000720" is refused.
  if (digits.empty() || digits.size() > 5) return false;
  out = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<unsigned>(c - '0');
  }
  return out > 0 && out <= kMaxScreenSide;
}

// Splits at the first x, so a second one, as in 1280x720x2, lands in the height, where parseSide
// refuses it. `out` changes only when both sides are good.
bool parseScreen(const std::string& text, Vec2& out) {
  const size_t x = text.find('x');
  unsigned w = 0, h = 0;
  // The missing x has to be tested first: npos + 1 is 0, and the height would be read from the
  // start of the text.
  if (x == std::string::npos || !parseSide(std::string_view(text).substr(0, x), w) ||
      !parseSide(std::string_view(text).substr(x + 1), h))
    return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

// A number from `least` to `most`, nothing after it.
bool parseNumber(const std::string& text, double least, double most, float& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Both limits are themselves allowed: 0.25 and 16 pass for --pixel-density.
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v < least || v > most) return false;
  out = static_cast<float>(v);
  return true;
}

// "L,T,R,B": four pixel counts from 0 to the largest screen side.
bool parseInsets(const std::string& text, ScreenInsets& out) {
  float v[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', start);
    // The first three numbers must be followed by a comma and the fourth must not, so three or
    // five numbers fail here. In 132,0,132,63 the commas lie at 3, 5 and 9 and the numbers start
    // at 0, 4, 6 and 10.
    if ((i < 3) == (comma == std::string::npos)) return false;
    // For the fourth number `comma` is npos, and the huge count makes substr run to the end of the
    // text. An empty field, as in 1,,2,3, is refused by parseNumber.
    if (!parseNumber(text.substr(start, comma - start), 0, 16384, v[i])) return false;
    start = comma + 1;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace

// The defaults in brackets are typed out by hand, so a changed initial value in Options needs the
// same change here.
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
         "  --pixel-density D      screen pixels per point, 0.25 to 16 (1; a phone's is 2 or 3)\n"
         "  --safe-area L,T,R,B    pixels the interface keeps clear at each edge (0,0,0,0)\n"
         "  --network reachable|unreachable   what network reachability answers (reachable)\n"
         "  --ads LIST             offline ad networks, e.g. admob=fill,startapp=nofill,\n"
         "                         lumo=unsupported,lumo-result=skipped (all fill, finished)\n"
         "  --board URL            the world board (saved, as the settings' field sets it);\n"
         "                         \"\" turns it off\n"
         "  --record FILE          (window build) write the session's input as a script\n"
         "  --verify FILE|-        replay a run file headless and print whether it gives\n"
         "                         the time it claims, as one JSON line (- reads standard\n"
         "                         input)\n"
         "  --screenshot FILE      (window build) write a PNG of the window at the end\n"
         "  --frames N             (window build) stop after N frames\n"
         "  --stats                print the run's performance figures as a JSON line\n"
         "\n"
         "Without --headless the game opens its window; F11 toggles full screen.\n";
}

// Options may come in any order, and a repeated one takes its last value. --help and --version do
// not end the walk, so a bad option after them still fails. After false, `out` may hold the
// options read before the bad one.
bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves `i` past the value so the loop does not read it as an option. The next argument is
    // taken whatever it looks like, which lets - and an empty text through; --prefs and --verify
    // refuse an empty one themselves.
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
      if (v.empty()) {
        error = "--prefs takes the path of the preference file, not an empty text";
        return false;
      }
      out.prefs = v;
    } else if (arg == "--user-data") {
      out.userData = true;
    } else if (arg == "--dt" || arg == "--physics-step") {
      if (!value(v)) return false;
      float& target = arg == "--dt" ? out.dt : out.physicsStep;
      // The text returned carries on from the option's name, as in "--dt takes seconds greater
      // than 0".
      if (auto e = parseSeconds(v, target); !e.empty()) {
        error = arg + " " + e;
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
      // Set even for 1280x720, which the size alone could not tell from the default.
      out.screenGiven = true;
    } else if (arg == "--pixel-density") {
      if (!value(v)) return false;
      if (!parseNumber(v, 0.25, 16, out.pixelDensity)) {
        error = "--pixel-density takes a number from 0.25 to 16, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--safe-area") {
      if (!value(v)) return false;
      if (!parseInsets(v, out.safeArea)) {
        error =
            "--safe-area takes four pixel counts LEFT,TOP,RIGHT,BOTTOM, such as "
            "132,0,132,63, not \"" +
            v + "\"";
        return false;
      }
    } else if (arg == "--network") {
      if (!value(v)) return false;
      if (v != "reachable" && v != "unreachable") {
        error = "--network takes reachable or unreachable, not \"" + v + "\"";
        return false;
      }
      out.networkReachable = v == "reachable";
    } else if (arg == "--ads") {
      if (!value(v)) return false;
      out.ads = v;
    } else if (arg == "--board") {
      if (!value(v)) return false;
      out.board = v;
    } else if (arg == "--verify") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--verify takes the path of a run file, or - for standard input";
        return false;
      }
      out.verify = v;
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
      // strtoll clamps a number too big for it to the largest long long, so the upper limit
      // catches that too.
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
  // Tested after the loop because either option may come first.
  if (out.verify && out.script) {
    error = "--verify replays a run file and --script plays a script: give one of them";
    return false;
  }
  return true;
}

}  // namespace rw::app
