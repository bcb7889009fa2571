/*
 * Maps each plain file name to one KeptFile and passes reads, writes and set-asides on to it. A
 * KeptFile is created on the first use of its name and then stays in the map, so one that fell
 * back to memory is met again by later calls. Whether folder_ is set decides between disk and
 * memory.
 */
#include "platform/core/SaveFiles.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace rw {

namespace fs = std::filesystem;

SaveFiles SaveFiles::inMemory() { return SaveFiles(); }

SaveFiles SaveFiles::besidePreferences(const fs::path& preferenceFile) {
  SaveFiles files;
  // A bare "prefs.txt" has no parent path, so "." stands in as the folder.
  files.folder_ = preferenceFile.has_parent_path() ? preferenceFile.parent_path() : fs::path(".");
  files.prefix_ = preferenceFile.stem().string() + ".";
  return files;
}

KeptFile& SaveFiles::file(std::string_view name) {
  // A name with a folder in it would put the game's file outside its folder.
  RW_ASSERT(!name.empty() && name.find('/') == std::string_view::npos,
            "a saved file's name is a plain file name");
  auto it = files_.find(name);
  if (it == files_.end()) {
    KeptFile kept = folder_ ? KeptFile(*folder_ / (prefix_ + std::string(name)), kMaxFileBytes)
                            : KeptFile(kMaxFileBytes);
    it = files_.emplace(std::string(name), std::move(kept)).first;
  }
  return it->second;
}

std::optional<FolderLock> SaveFiles::lock() const {
  if (!folder_) return std::nullopt;
  return std::optional<FolderLock>(std::in_place, *folder_);
}

std::optional<fs::path> SaveFiles::pathOf(std::string_view name) { return file(name).file(); }

std::string SaveFiles::describe(std::string_view name) { return file(name).describe(name); }

SaveFiles::Read SaveFiles::read(std::string_view name) { return file(name).read(); }

std::string SaveFiles::write(std::string_view name, std::string_view bytes, FileAccess access) {
  return file(name).write(bytes, access);
}

SaveFiles::Aside SaveFiles::setAside(std::string_view name, const Read& damaged) {
  return file(name).setAside(damaged);
}

std::vector<std::string_view> splitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // With <= rather than <, text ending in the separator yields a last empty part: "a," gives "a"
  // and "", and empty text gives one empty part. The views point into text, which must outlive
  // them.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace rw
