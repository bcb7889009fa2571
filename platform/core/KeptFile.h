// KeptFile: one file the game keeps for the player, under the rules every such file follows
// (docs/saved-files.md). It is read whole within a size limit; a file its reader finds
// damaged is set aside as "<file>.corrupt-N" before anything is written in its place; a
// path that holds no regular file (a device, a pipe, a folder) is never written; and a file
// that cannot be used safely is kept in memory for the rest of the session instead, so
// nothing on disk is touched. Writes are durable (replaceFileAtomically).
//
// The caller decides what the bytes mean: it reads, checks, and hands a damaged read back
// to setAside. When another copy of the game set the same file aside first, setAside says
// so and the caller reads again what that copy left.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DurableFile.h"

namespace rw {

class KeptFile {
 public:
  // A file that lives in memory as long as this object does.
  explicit KeptFile(std::size_t maxBytes) : maxBytes_(maxBytes) {}
  KeptFile(std::filesystem::path file, std::size_t maxBytes)
      : file_(std::move(file)), maxBytes_(maxBytes) {}

  struct Read {
    enum class Kind { Missing, Contents, Problem } kind = Kind::Missing;
    std::string bytes;
    std::string problem;  // worded to follow the file's description ("is a directory")
    bool movable = false;
    FileIdentity identity;
  };
  Read read() const;
  // Replaces the file; returns what failed, or empty.
  std::string write(std::string_view bytes, FileAccess access = FileAccess::Everyone);

  struct Aside {
    enum class Outcome {
      Kept,      // moved to "<file>.corrupt-N"; the path is free for a fresh file
      Gone,      // another copy of the game set it aside (or replaced it) first: read again
      InMemory,  // it could not be moved: untouched, and the file is in memory from now on
      Dropped,   // a file in memory: forgotten
    } outcome = Outcome::Dropped;
    // For the warning that reports it: "The old file was kept as 'x.corrupt-1'."
    std::string sentence;
  };
  Aside setAside(const Read& damaged);

  // The file in use; none in memory, or once the file fell back to memory.
  std::optional<std::filesystem::path> file() const;
  bool isFileBacked() const { return file().has_value(); }
  // The file's path, quoted, or "<name> (in memory)": for messages.
  std::string describe(std::string_view name) const;
  std::size_t maxBytes() const { return maxBytes_; }

 private:
  std::optional<std::filesystem::path> file_;
  std::size_t maxBytes_;
  bool pinned_ = false;
  std::optional<std::string> memory_;
};

}  // namespace rw
