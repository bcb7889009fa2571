// The courses' author runs as the game ships them (assets/author/LevelN.track), for the
// tests that race them.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "TrackFile.h"

namespace rw::test {

inline std::optional<courselab::InputTrack> authorRun(int level, std::string& error) {
  std::string file = RINGWAKE_AUTHOR_RUNS;
  file += "/Level" + std::to_string(level) + ".track";
  std::ifstream in(file);
  if (!in) {
    error = file + " is missing";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  int course = -1;
  auto track = courselab::readTrack(text.str(), course, error);
  if (track && course != level) {
    error = file + " is a run of course " + std::to_string(course);
    return std::nullopt;
  }
  return track;
}

}  // namespace rw::test
