// Durable replacement of the small files the game keeps for the player (the preference
// store, and anything saved beside it), and the other things every such file needs:
// reading it with a size limit, moving a damaged one aside to "<file>.corrupt-N" so the
// player's bytes are kept and never written over, and sweeping up what killed writers left.
//
// A replacement writes the new text to a temporary file of its own in the same folder
// (a unique name, created exclusively, so two instances of the game writing at once never
// share one), flushes it to disk, renames it over the file and flushes the folder. Whatever
// happens meanwhile (a crash, a power cut, another instance replacing the same file) the
// file reads as either its old or its new contents, never a mix, never empty. Between two
// instances the last rename wins. A file that is a symbolic link is replaced where the link
// points, and the link stays as it was. Only a regular file is ever replaced: a device, a
// pipe or a folder at the path (or where its links lead) is somebody else's and is never
// written, whatever the caller asks.
//
// A writer killed between creating its temporary file and renaming it leaves that file
// behind ("<file>.tmp-<pid>-<n>"); nothing reads it, a later writer never reuses it, and
// removeStaleTemporaries takes it away once its writer is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// Who may read a file the game keeps: everyone who may read its folder, or only the
// player's own account (a file that holds a secret, such as a world board's key).
enum class FileAccess { Everyone, OwnerOnly };

// Replaces the contents of `file` (or of the file its links lead to) with `text`, creating
// missing folders. Returns what failed, in words for a log line, or empty on success; on
// failure the file is as it was. With OwnerOnly the new file is made readable by its owner
// alone before a byte is written to it.
std::string replaceFileAtomically(const std::filesystem::path& file, std::string_view text,
                                  FileAccess access = FileAccess::Everyone);

// Makes renames in `dir` survive a power cut. Returns what failed, or empty.
std::string syncDirectory(const std::filesystem::path& dir);

// What stands at a path: the path's own entry (a link itself, not what it leads to). Tells a
// file that was read from one put in its place since.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileProbe {
  enum class Kind { Missing, Contents, Problem } kind = Kind::Missing;
  std::string text;
  // What is wrong, worded to follow the file's name ("is a directory").
  std::string problem;
  // Only regular files and links may be renamed aside; a directory or a device at the
  // path is somebody else's and stays where it is.
  bool movable = false;
  FileIdentity identity;
};

// Reads `file` whole when it is a regular file (or a link to one) of at most `maxBytes`.
// A link to a file not made yet reads as missing.
FileProbe probeFile(const std::filesystem::path& file, std::size_t maxBytes);

struct AsideResult {
  enum class Outcome {
    Moved,   // the file is now `aside`
    Gone,    // the file read is no longer at the path: another copy of the game set it
             // aside, or replaced it, first; nothing was moved
    Failed,  // it could not be moved (`failure` says why); it is where it was
  } outcome = Outcome::Failed;
  std::optional<std::filesystem::path> aside;
  std::string failure;
};

// Renames `file` to the first free "<file>.corrupt-N", never over a name already taken, and
// only while the path still holds the entry `identity` names.
AsideResult moveAside(const std::filesystem::path& file, const FileIdentity& identity);

// Removes the temporaries "<name>.tmp-<pid>-<n>" in `dir` of the names `ours` accepts whose
// writer no longer runs (or is this process, which has written nothing yet when it asks).
// A temporary of a writer still running, or of a name that is not ours, is left alone.
// Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& dir,
                           const std::function<bool(std::string_view name)>& ours);

// Held while this process reads files of a folder, merges what they hold with its own and
// writes them back (the best times), so that two copies of the game doing so at the same
// moment take turns instead of one writing over what the other just saved. An advisory lock
// on the folder itself (no file of its own), waited for a short while at most: a copy that
// hangs holding it cannot stop this one from saving. Released when the object goes.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Hears of every file a replacement or a set-aside changed: the file replaced, the path a
// damaged file left and the name it took. Where the file system is itself a copy (the web
// build keeps its files in memory and the browser's storage holds the copy that lasts), the
// platform copies each change on from here. One listener for the process; empty: none.
void setFileChangeListener(std::function<void(const std::filesystem::path& file)> listener);

// A path quoted for a message: 'dir/file'.
std::string pathText(const std::filesystem::path& p);

}  // namespace rw
