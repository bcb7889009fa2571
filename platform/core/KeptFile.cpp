/*
 * Reads, replaces and sets aside one file, or stands in for it with a string in memory. read,
 * write and setAside ask file() for a path, and an empty answer sends them to memory_. The caller
 * judges the bytes it read and hands a damaged Read back to setAside, which either frees the path
 * or pins the object to memory.
 */
#include "platform/core/KeptFile.h"

#include "platform/core/Assert.h"

namespace rw {

std::optional<std::filesystem::path> KeptFile::file() const {
  if (pinned_) return std::nullopt;
  return file_;
}

std::string KeptFile::describe(std::string_view name) const {
  if (auto path = file()) return pathText(*path);
  return std::string(name) + " (in memory)";
}

KeptFile::Read KeptFile::read() const {
  const std::optional<std::filesystem::path> path = file();
  if (!path) {
    if (!memory_) return {};
    return {Read::Kind::Contents, *memory_, {}, false, {}};
  }
  FileProbe probe = probeFile(*path, maxBytes_);
  switch (probe.kind) {
    case FileProbe::Kind::Missing: return {};
    case FileProbe::Kind::Contents:
      return {Read::Kind::Contents, std::move(probe.text), {}, probe.movable, probe.identity};
    case FileProbe::Kind::Problem: break;
  }
  return {Read::Kind::Problem, {}, std::move(probe.problem), probe.movable, probe.identity};
}

std::string KeptFile::write(std::string_view bytes, FileAccess access) {
  // The limit holds in memory too, and is the one read() hands to probeFile, so a write is refused
  // before it can outgrow what a later read would accept.
  if (bytes.size() > maxBytes_)
    return "it would take " + std::to_string(bytes.size()) +
           " bytes, more than the file may hold (" + std::to_string(maxBytes_) + ")";
  const std::optional<std::filesystem::path> path = file();
  if (!path) {
    memory_ = std::string(bytes);
    return {};
  }
  return replaceFileAtomically(*path, bytes, access);
}

KeptFile::Aside KeptFile::setAside(const Read& damaged) {
  using Outcome = Aside::Outcome;
  const std::optional<std::filesystem::path> path = file();
  if (!path) {
    memory_.reset();
    return {Outcome::Dropped, "It was dropped."};
  }
  RW_ASSERT(damaged.kind != Read::Kind::Missing, "only a file that was read can be set aside");
  std::string why = "it is not a file the game may move";
  if (damaged.movable) {
    // The identity seen at read time goes along, so the move can tell the file that was judged
    // from one put there since.
    const AsideResult moved = moveAside(*path, damaged.identity);
    switch (moved.outcome) {
      case AsideResult::Outcome::Moved:
        return {Outcome::Kept, "The old file was kept as " + pathText(*moved.aside) + "."};
      case AsideResult::Outcome::Gone:
        return {Outcome::Gone,
                "Another copy of the game set it aside first; reading the file it left."};
      case AsideResult::Outcome::Failed: break;
    }
    why = "it could not be moved aside (" + moved.failure + ")";
  }
  // From here file() returns nothing: the next write lands in memory_, and a read before it
  // reports Missing.
  pinned_ = true;
  memory_.reset();
  return {Outcome::InMemory,
          "It is left untouched, since " + why + ", and kept in memory for this session."};
}

}  // namespace rw
