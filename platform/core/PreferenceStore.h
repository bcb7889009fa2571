// The preference store: 32-bit signed integers under text keys that survive restarts
// (paint, unlocked levels, sound and steering switches).
//
// A file-backed store rewrites its whole file on every write through
// replaceFileAtomically (DurableFile.h): a crash, a power cut or a second instance of the
// game writing the same file at any moment leaves either the old or the new file, never a
// mix. Two instances do not merge: each writes its whole store, and the last write wins.
// A store file that is a symbolic link is written where the link points.
//
// File format (plain text, one item per line, every line ends in '\n'):
//
//   ringwake-prefs 1
//   IsMusic=1
//   LevelsCompleted=3
//   crc32 9af36c7b
//
// The first line names the format and its version. Each following line is one key and
// its decimal value, keys in byte order. The last line is the CRC-32 (IEEE 802.3, the
// one zlib computes) of every byte before it, as eight lowercase hex digits; it makes a
// truncated or damaged file detectable. Any key a caller passes is stored: the bytes
// '%', '=', control characters (below 0x20) and DEL are written as %XX (two hex digits),
// so a key can never break a line or be split at the wrong '='. Other bytes, UTF-8
// included, are written as they are so a person can read the file.
//
// Loading a file that is damaged in any way (bad header, checksum, truncation, a value
// that is not a 32-bit integer, a repeated key, larger than 1 MiB) or that cannot be read
// logs a warning, starts from an empty store and renames the bad file to
// "<file>.corrupt-N" so the player's data is kept and never overwritten. If the bad
// file cannot be renamed, or the path holds a directory or another non-file, nothing on
// disk is touched and the store keeps its values in memory for the session (KeptFile).
// When another instance of the game set the bad file aside first, the store reads the file
// that instance left instead.
//
// A failed write (disk full, no permission) logs a warning and keeps the value in memory;
// the next write tries again with the whole store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/KeptFile.h"

namespace rw {

class PreferenceStore {
 public:
  // A store file larger than this is treated as damaged rather than read.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  struct ParseResult {
    std::map<std::string, int32_t> values;
    // Empty when the text is a sound store file; otherwise what is wrong with it.
    std::string error;
    bool ok() const { return error.empty(); }
  };

  // A store that keeps its values only as long as the process runs.
  static PreferenceStore inMemory();
  // A store backed by `file`. A missing file is an empty store, created on the first write.
  static PreferenceStore openFile(std::filesystem::path file);
  // $XDG_DATA_HOME/ringwake/prefs.txt, else ~/.local/share/ringwake/prefs.txt.
  static std::filesystem::path defaultPath();

  // Reads the text of a store file. Never throws; anything unexpected is an error.
  static ParseResult parse(std::string_view text);
  // The text of a store file holding `values`.
  static std::string serialize(const std::map<std::string, int32_t>& values);

  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  void setInt(std::string_view key, int32_t value);
  bool hasKey(std::string_view key) const;
  // Every key and value, sorted by key.
  std::map<std::string, int32_t> all() const;
  // False for an in-memory store and for a file store that fell back to memory because
  // its file could not be used safely.
  bool isFileBacked() const { return kept_.isFileBacked(); }
  // The file in use; none when the store lives in memory.
  std::optional<std::filesystem::path> file() const { return kept_.file(); }

 private:
  explicit PreferenceStore(KeptFile kept) : kept_(std::move(kept)) {}

  void load();
  void save();

  std::map<std::string, int32_t, std::less<>> values_;
  KeptFile kept_;
};

}  // namespace rw
