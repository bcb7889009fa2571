// The courses' author runs as the game ships them (assets/author/LevelN.run, run files), for
// the tests that race and verify them.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "race/RunFile.h"

namespace rw::test {

inline std::string authorRunPath(int level) {
  return (std::filesystem::path(RINGWAKE_AUTHOR_RUNS) / ("Level" + std::to_string(level) + ".run"))
      .string();
}

// The file's bytes; nothing, with the reason in `error`, when it is missing.
inline std::optional<std::string> authorRunBytes(int level, std::string& error) {
  std::ifstream in(authorRunPath(level), std::ios::binary);
  if (!in) {
    error = authorRunPath(level) + " is missing";
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The file read as a run of its course.
inline std::optional<RunFile> authorRun(int level, std::string& error) {
  const auto bytes = authorRunBytes(level, error);
  if (!bytes) return std::nullopt;
  auto run = RunFile::decode(*bytes, error);
  if (!run) {
    error = authorRunPath(level) + ": the run file " + error;
    return std::nullopt;
  }
  if (run->course != level) {
    error = authorRunPath(level) + " is a run of course " + std::to_string(run->course);
    return std::nullopt;
  }
  return run;
}

}  // namespace rw::test
