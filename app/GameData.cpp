/*
 * Finds the data folder on the first call and hands out that same path for the rest of the
 * process. With RINGWAKE_DATA_DIR defined the path is fixed at build time; otherwise the
 * executable's own location yields a list of candidates, and the first that holds the expected
 * sub-folders wins.
 */
#include "app/GameData.h"

#include <system_error>
#include <vector>

namespace rw::app {

namespace fs = std::filesystem;

namespace {

#ifdef RINGWAKE_DATA_DIR
fs::path findAssetDir() { return RINGWAKE_DATA_DIR; }
#else
// The installed layout beside the executable's folder, then the executable's folder and
// each folder above it (the build tree).
std::vector<fs::path> candidateFolders(const fs::path& executable) {
  const fs::path bin = executable.parent_path();
  if (bin.empty()) return {};
  std::vector<fs::path> out = {bin.parent_path() / "share" / "ringwake"};
  for (fs::path dir = bin;; dir = dir.parent_path()) {
    // The installed layout already heads the list, so the walk skips it: /opt/g/bin/ringwake tries
    // /opt/g/share, /opt/g/bin/share, /opt/share, then /share.
    if (dir != bin.parent_path()) out.push_back(dir / "share" / "ringwake");
    if (dir == dir.root_path() || !dir.has_parent_path()) break;
  }
  return out;
}

bool holdsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "scenes", ec) && fs::is_directory(folder / "templates", ec);
}

fs::path findAssetDir() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  const auto candidates = candidateFolders(executable);
  for (const fs::path& folder : candidates)
    if (holdsGameData(folder)) return folder;
  return candidates.empty() ? fs::path("share/ringwake") : candidates.front();
}
#endif

}  // namespace

const fs::path& assetDir() {
  static const fs::path folder = findAssetDir();
  return folder;
}

}  // namespace rw::app
