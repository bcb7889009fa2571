/*
 * Routes each saved file by name to disk or to an in-memory map. Reading, writing and setting
 * aside all ask pathOf first: a path means disk, no path means memory. setAside can pin a name
 * whose file will not move, which switches later calls for that name to memory.
 */
#include "platform/core/SaveFiles.h"

#include "platform/core/DurableFile.h"

namespace rw {

namespace fs = std::filesystem;

SaveFiles SaveFiles::inMemory() { return SaveFiles(); }

SaveFiles SaveFiles::besidePreferences(const fs::path& preferenceFile) {
  SaveFiles files;
  // A bare file name has an empty parent path; "." stands for the current folder.
  files.folder_ = preferenceFile.has_parent_path() ? preferenceFile.parent_path() : fs::path(".");
  files.prefix_ = preferenceFile.stem().string() + ".";
  return files;
}

std::optional<fs::path> SaveFiles::pathOf(std::string_view name) const {
  if (!folder_ || pinned_.contains(name)) return std::nullopt;
  return *folder_ / (prefix_ + std::string(name));
}

std::string SaveFiles::describe(std::string_view name) const {
  if (auto path = pathOf(name)) return pathText(*path);
  return std::string(name) + " (in memory)";
}

SaveFiles::Read SaveFiles::read(std::string_view name) const {
  const std::optional<fs::path> file = pathOf(name);
  if (!file) {
    const auto it = memory_.find(name);
    if (it == memory_.end()) return {};
    return {Read::Kind::Contents, it->second, {}};
  }
  FileProbe probe = probeFile(*file, kMaxFileBytes);
  switch (probe.kind) {
    case FileProbe::Kind::Missing: return {};
    case FileProbe::Kind::Contents: return {Read::Kind::Contents, std::move(probe.text), {}};
    case FileProbe::Kind::Problem: break;
  }
  return {Read::Kind::Problem, {}, std::move(probe.problem)};
}

std::string SaveFiles::write(std::string_view name, std::string_view bytes) {
  // Checked before the route is chosen, so the limit holds in memory too.
  if (bytes.size() > kMaxFileBytes)
    return "it would take " + std::to_string(bytes.size()) +
           " bytes, more than a saved file may hold";
  const std::optional<fs::path> file = pathOf(name);
  if (!file) {
    memory_.insert_or_assign(std::string(name), std::string(bytes));
    return {};
  }
  return replaceFileAtomically(*file, bytes);
}

std::string SaveFiles::setAside(std::string_view name) {
  const std::optional<fs::path> file = pathOf(name);
  if (!file) {
    memory_.erase(std::string(name));
    return "It was dropped.";
  }
  std::error_code ec;
  // Examines a link itself, not its target. On an error nothing is thrown and the status matches
  // neither kind below, so the name gets pinned.
  const fs::file_status status = fs::symlink_status(*file, ec);
  std::string why = "it is not a file the game may move";
  if (fs::is_regular_file(status) || fs::is_symlink(status)) {
    const AsideResult moved = moveAside(*file);
    if (moved.aside) return "The old file was kept as " + pathText(*moved.aside) + ".";
    why = "it could not be moved aside (" + moved.failure + ")";
  }
  // From here pathOf yields no path for this name, so write cannot reach the damaged file.
  pinned_.emplace(name);
  // The next read reports Missing until something new is written.
  memory_.erase(std::string(name));
  return "It is left untouched, since " + why + ", and kept in memory for this session.";
}

}  // namespace rw
