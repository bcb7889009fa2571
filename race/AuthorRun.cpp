/*
 * Loads a course's author run and ghost from disk as one asset. The factory matches the requested
 * name to a course and calls read(), which fetches both files, decodes them and checks that they
 * belong together before an asset is built. A failure at any step comes back as null with its
 * reason in `error`, which the factory logs.
 */
#include "race/AuthorRun.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "race/CourseTable.h"

namespace rw {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.generic_string() + " cannot be read";
    return std::nullopt;
  }
  // Neither file is ever near this; a larger one is not read past it.
  constexpr std::streamsize kMostBytes = 1 << 20;
  // The extra byte reveals an oversized file: 1048576 bytes pass, 1048577 are refused.
  std::string bytes(static_cast<size_t>(kMostBytes) + 1, '\0');
  in.read(bytes.data(), kMostBytes + 1);
  // A file shorter than the request puts the stream in a failed state, yet gcount() still tells
  // what arrived; an empty file gives an empty string, not nullopt.
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > static_cast<size_t>(kMostBytes)) {
    error = file.generic_string() + " is larger than an author run's file can be";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::shared_ptr<AuthorRun> AuthorRun::read(const std::filesystem::path& folder, int level,
                                           std::string& error) {
  const std::string name = assetName(level);
  const auto runBytes = readFile(folder / (name + ".run"), error);
  if (!runBytes) return nullptr;
  const auto ghostBytes = readFile(folder / (name + ".ghost"), error);
  if (!ghostBytes) return nullptr;
  std::string why;
  auto run = RunFile::decode(*runBytes, why);
  if (!run) {
    error = (folder / (name + ".run")).generic_string() + ": the run file " + why;
    return nullptr;
  }
  auto ghost = GhostTrack::decode(*ghostBytes, why);
  if (!ghost) {
    error = (folder / (name + ".ghost")).generic_string() + ": the ghost " + why;
    return nullptr;
  }
  // Two files can each decode well and still come from different runs, so course, level and time
  // must all agree.
  if (run->course != level || ghost->level != level || !ghost->belongsTo(run->time)) {
    error = "the author run and ghost of course " + std::to_string(level) +
            " are not of one run of that course";
    return nullptr;
  }
  return std::make_shared<AuthorRun>(name, std::move(*run), std::move(*ghost));
}

void installAuthorRuns(Engine& engine, std::filesystem::path folder) {
  engine.assets().setFactory(
      typeid(AuthorRun),
      [folder = std::move(folder)](const std::string& name) -> std::shared_ptr<Asset> {
        for (int level = 0; level < kCourseCount; ++level) {
          // Whole names are compared, so "Level01" matches no course and gets null without a
          // warning.
          if (name != AuthorRun::assetName(level)) continue;
          std::string error;
          auto run = AuthorRun::read(folder, level, error);
          if (!run)
            logWarning("The author run of course " + std::to_string(level + 1) +
                       " cannot be raced: " + error);
          return run;
        }
        return nullptr;
      });
}

}  // namespace rw
