// SaveFiles: the game's saved files other than its preferences (best times, ghosts of best
// runs), kept beside the preference file in use and named after it, so two preference
// files in one folder never share records: with "prefs.txt", the file "records.txt" is
// "prefs.records.txt" next to it. Without a preference file (headless and scripted runs)
// the files live in memory for as long as the engine does, like the preferences.
//
// Writes are durable (replaceFileAtomically): a crash, or another instance of the game
// writing the same file, leaves the old or the new file, never a mix.
// The caller decides what a file's bytes mean; one it finds damaged it hands back with
// setAside, which keeps the player's bytes under "<file>.corrupt-N". A damaged file that
// cannot be moved is never written over: that file is kept in memory for the session.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rw {

class SaveFiles {
 public:
  // A saved file larger than this is treated as damaged rather than read.
  static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

  static SaveFiles inMemory();
  // Files "<stem>.<name>" in the folder of `preferenceFile`.
  static SaveFiles besidePreferences(const std::filesystem::path& preferenceFile);

  struct Read {
    enum class Kind { Missing, Contents, Problem } kind = Kind::Missing;
    std::string bytes;
    std::string problem;  // worded to follow the file's description ("is a directory")
  };
  Read read(std::string_view name) const;
  // Replaces the file; returns what failed, or empty.
  std::string write(std::string_view name, std::string_view bytes);
  // Moves a damaged file out of the way, or, when it cannot be moved, leaves it untouched
  // and keeps the file in memory from now on. Returns a sentence for the warning that
  // reports it.
  std::string setAside(std::string_view name);

  // The file's path, quoted, or "<name> (in memory)": for messages.
  std::string describe(std::string_view name) const;
  std::optional<std::filesystem::path> pathOf(std::string_view name) const;
  // False in memory, and for a file that fell back to memory.
  bool isFileBacked(std::string_view name) const { return pathOf(name).has_value(); }

 private:
  SaveFiles() = default;

  std::optional<std::filesystem::path> folder_;
  std::string prefix_;
  // Every file in memory, or those that fell back to it.
  std::map<std::string, std::string, std::less<>> memory_;
  std::set<std::string, std::less<>> pinned_;
};

}  // namespace rw
