/*
 * Decides where a run keeps its progress and opens the preference store there. openSaveData tries
 * the --prefs file first, then the user's data folder, and falls back to a store in memory.
 * Temporary files left beside a preference file are cleared before that file is opened.
 */
#include "app/SaveData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/WindowPlacement.h"
#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"

namespace rw::app {

namespace fs = std::filesystem;

namespace {

// What copies of the game killed mid-write left beside the files it keeps: the preference
// file, the saved files named after it, the window's placement.
void removeStaleTemporaries(const fs::path& preferenceFile) {
  // The dot keeps other names out: for game.json the prefix is "game.", which matches game.json
  // but not gamepad.json.
  const std::string named = preferenceFile.stem().string() + ".";
  const fs::path folder =
      preferenceFile.has_parent_path() ? preferenceFile.parent_path() : fs::path(".");
  // The rw:: is needed, since the function being defined here hides the one of the same name
  // outside.
  const int removed = rw::removeStaleTemporaries(folder, [&](std::string_view name) {
    return name.starts_with(named) || name == kWindowPlacementName;
  });
  if (removed > 0)
    logInfo("Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
            " in " + pathText(folder) + " left by copies of the game stopped while saving.");
}

}  // namespace

fs::path userDataFolder() { return PreferenceStore::defaultPath().parent_path(); }

// Gives nothing when the folder can be used, else a reason that openSaveData puts in brackets in
// its warning.
std::optional<std::string> prepareDataFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "it could not be made: " + ec.message();
  if (!fs::is_directory(folder, ec)) return std::string("it is not a folder");
  // Permissions alone do not tell (a read-only file system, or root): make a file and
  // take it away again.
  std::string probe = (folder / ".ringwake-write-check-XXXXXX").string();
  // mkstemp writes the real name over the X's in `probe`, and unlink below relies on that.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "no file can be written in it: " + std::generic_category().message(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

SaveData openSaveData(const Options& options, bool playerSession) {
  SaveData save;
  if (options.prefs) {
    removeStaleTemporaries(*options.prefs);
    save.prefs = std::make_unique<PreferenceStore>(PreferenceStore::openFile(*options.prefs));
    std::error_code ec;
    // Made absolute so that the folder does not depend on the working directory later; if that
    // fails, the path's own parent serves.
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
      const fs::path file = folder / PreferenceStore::defaultPath().filename();
      removeStaleTemporaries(file);
      save.prefs = std::make_unique<PreferenceStore>(PreferenceStore::openFile(file));
      save.folder = folder;
      return save;
    }
  }
  // Also reached when the data folder failed its check; `folder` then stays as it was constructed.
  save.prefs = std::make_unique<PreferenceStore>(PreferenceStore::inMemory());
  return save;
}

}  // namespace rw::app
