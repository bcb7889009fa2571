// Durable replacement of the small files the game keeps for the player (the preference
// store, and anything saved beside it), and the two other things every such file needs:
// reading it with a size limit, and moving a damaged one aside to "<file>.corrupt-N" so
// the player's bytes are kept and never written over.
//
// A replacement writes the new text to a temporary file of its own in the same folder
// (a unique name, created exclusively, so two instances of the game writing at once never
// share one), flushes it to disk, renames it over the file and flushes the folder. Whatever
// happens meanwhile (a crash, a power cut, another instance replacing the same file) the
// file reads as either its old or its new contents, never a mix, never empty. Between two
// instances the last rename wins. A file that is a symbolic link is replaced where the link
// points, and the link stays as it was.
//
// A writer killed between creating its temporary file and renaming it leaves that file
// behind ("<file>.tmp-<pid>-<n>"); nothing reads it, and a later writer never reuses it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// Replaces the contents of `file` (or of the file its links lead to) with `text`, creating
// missing folders. Returns what failed, in words for a log line, or empty on success; on
// failure the file is as it was.
std::string replaceFileAtomically(const std::filesystem::path& file, std::string_view text);

// Makes renames in `dir` survive a power cut. Returns what failed, or empty.
std::string syncDirectory(const std::filesystem::path& dir);

struct FileProbe {
  enum class Kind { Missing, Contents, Problem } kind = Kind::Missing;
  std::string text;
  // What is wrong, worded to follow the file's name ("is a directory").
  std::string problem;
  // Only regular files and links may be renamed aside; a directory or a device at the
  // path is somebody else's and stays where it is.
  bool movable = false;
};

// Reads `file` whole when it is a regular file (or a link to one) of at most `maxBytes`.
// A link to a file not made yet reads as missing.
FileProbe probeFile(const std::filesystem::path& file, std::size_t maxBytes);

struct AsideResult {
  std::optional<std::filesystem::path> aside;
  std::string failure;
};

// Renames `file` to the first free "<file>.corrupt-N".
AsideResult moveAside(const std::filesystem::path& file);

// A path quoted for a message: 'dir/file'.
std::string pathText(const std::filesystem::path& p);

}  // namespace rw
