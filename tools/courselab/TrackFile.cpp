/*
 * Turns a run's inputs, one a step, into text and back. Equal neighbouring steps are written as
 * one stretch, a count and a letter code, below a header and a course line; reading expands them
 * to single steps again.
 */
#include "TrackFile.h"

#include <sstream>

namespace rw::courselab {

namespace {

constexpr const char* kHeader = "courselab-track 1";

std::string code(const StepInput& in) {
  std::string c;
  if (in.throttle) c += 'W';
  if (in.brake) c += 'B';
  if (in.turn > 0) c += 'R';
  if (in.turn < 0) c += 'L';
  // An idle step needs a visible code, because the reader splits on white space.
  return c.empty() ? "-" : c;
}

bool parse(const std::string& c, StepInput& out) {
  out = {false, false, 0};
  if (c == "-") return true;
  for (char ch : c) {
    switch (ch) {
      case 'W': out.throttle = true; break;
      case 'B': out.brake = true; break;
      case 'R': out.turn = 1; break;
      case 'L': out.turn = -1; break;
      default: return false;
    }
  }
  return !c.empty();
}

}  // namespace

std::string writeTrack(int level, const InputTrack& track) {
  std::ostringstream out;
  out << kHeader << "\ncourse " << level << "\n";
  // Three steps of throttle, then two of throttle and right, become "3 W" and "2 WR".
  for (size_t i = 0; i < track.size();) {
    size_t j = i;
    while (j < track.size() && track[j] == track[i]) ++j;
    out << (j - i) << " " << code(track[i]) << "\n";
    i = j;
  }
  return out.str();
}

std::optional<InputTrack> readTrack(const std::string& text, int& level, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    error = "not a course lab track";
    return std::nullopt;
  }
  std::string word;
  if (!(in >> word >> level) || word != "course") {
    error = "no course line";
    return std::nullopt;
  }
  InputTrack track;
  long count = 0;
  std::string c;
  while (in >> count >> c) {
    StepInput step;
    // The upper limit bounds what a single mistaken count can add to the track.
    if (count <= 0 || count > 1000000 || !parse(c, step)) {
      error = "bad stretch \"" + std::to_string(count) + " " + c + "\"";
      return std::nullopt;
    }
    track.insert(track.end(), static_cast<size_t>(count), step);
  }
  // The loop also stops at a count that is not a number; only the end of the text is a proper end.
  if (!in.eof()) {
    error = "unreadable stretch";
    return std::nullopt;
  }
  return track;
}

}  // namespace rw::courselab
