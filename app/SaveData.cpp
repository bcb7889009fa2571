/*
 * Picks the preference store for a run and, where progress is kept, the folder that goes with it.
 * An explicit file wins, then the user's data folder if it proves writable, and otherwise a store
 * in memory with no folder. Each way out of openSaveData sets `prefs`, so a missing `folder` is
 * the sign of a run that saves nothing.
 */
#include "app/SaveData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/Log.h"

namespace rw::app {

namespace fs = std::filesystem;

fs::path userDataFolder() { return PreferenceStore::defaultPath().parent_path(); }

std::optional<std::string> prepareDataFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "it could not be made: " + ec.message();
  if (!fs::is_directory(folder, ec)) return std::string("it is not a folder");
  // Permissions alone do not tell (a read-only file system, or root): make a file and
  // take it away again.
  std::string probe = (folder / ".ringwake-write-check-XXXXXX").string();
  // mkstemp replaces the X's in place, so `probe` must be writable, and afterwards it holds the
  // real name that unlink removes.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "no file can be written in it: " + std::generic_category().message(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

SaveData openSaveData(const Options& options, bool playerSession) {
  SaveData save;
  if (options.prefs) {
    save.prefs = std::make_unique<PreferenceStore>(PreferenceStore::openFile(*options.prefs));
    std::error_code ec;
    // Made absolute so that a bare "p.json" gives the current directory as its folder, not an
    // empty path.
    const fs::path file = fs::absolute(*options.prefs, ec);
    save.folder = (ec ? fs::path(*options.prefs) : file).parent_path();
    return save;
  }
  if (playerSession || options.userData) {
    const fs::path folder = userDataFolder();
    if (auto problem = prepareDataFolder(folder)) {
      logWarning("The data folder '" + folder.string() + "' cannot be used (" + *problem +
                 "); the game plays on, but nothing is saved when it closes.");
    } else {
      save.prefs = std::make_unique<PreferenceStore>(
          PreferenceStore::openFile(folder / PreferenceStore::defaultPath().filename()));
      save.folder = folder;
      return save;
    }
  }
  save.prefs = std::make_unique<PreferenceStore>(PreferenceStore::inMemory());
  return save;
}

}  // namespace rw::app
