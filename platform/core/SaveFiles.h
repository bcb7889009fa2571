// SaveFiles: the game's saved files other than its preferences (best times, ghosts of best
// runs), kept beside the preference file in use and named after it, so two preference
// files in one folder never share records: with "prefs.txt", the file "records.txt" is
// "prefs.records.txt" next to it. Without a preference file (headless and scripted runs)
// the files live in memory for as long as the engine does, like the preferences.
//
// Each file follows the rules of every file the game keeps (KeptFile): durable writes; a
// damaged file, once its reader hands it back with setAside, kept under "<file>.corrupt-N";
// a path that holds no regular file never written; a file that cannot be used safely kept
// in memory for the session.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DurableFile.h"
#include "platform/core/KeptFile.h"

namespace rw {

class SaveFiles {
 public:
  // A saved file larger than this is treated as damaged rather than read.
  static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

  static SaveFiles inMemory();
  // Files "<stem>.<name>" in the folder of `preferenceFile`.
  static SaveFiles besidePreferences(const std::filesystem::path& preferenceFile);

  using Read = KeptFile::Read;
  using Aside = KeptFile::Aside;
  Read read(std::string_view name);
  // Replaces the file; returns what failed, or empty. OwnerOnly: a file that holds a
  // secret, readable by the player's account alone.
  std::string write(std::string_view name, std::string_view bytes,
                    FileAccess access = FileAccess::Everyone);
  // Hands back a damaged read: the file is moved out of the way or, when it cannot be
  // moved, left untouched and kept in memory from now on. The sentence is for the warning
  // that reports it; on Gone the caller reads the file again.
  Aside setAside(std::string_view name, const Read& damaged);

  // Held while a caller reads files, merges them with its own and writes them back, so two
  // copies of the game saving at once take turns (FolderLock). Nothing to hold in memory.
  std::optional<FolderLock> lock() const;

  // The file's path, quoted, or "<name> (in memory)": for messages.
  std::string describe(std::string_view name);
  std::optional<std::filesystem::path> pathOf(std::string_view name);
  // False in memory, and for a file that fell back to memory.
  bool isFileBacked(std::string_view name) { return pathOf(name).has_value(); }

 private:
  SaveFiles() = default;
  KeptFile& file(std::string_view name);

  std::optional<std::filesystem::path> folder_;
  std::string prefix_;
  std::map<std::string, KeptFile, std::less<>> files_;
};

// The parts of a saved file's text between each `separator` (lines, or the fields of a
// line), empty ones included: "a  b" split on ' ' is "a", "", "b".
std::vector<std::string_view> splitOn(std::string_view text, char separator);

}  // namespace rw
