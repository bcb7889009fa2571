// SaveData: where a run keeps what the player saves. A game played in its window keeps its
// progress in the user's data folder ($XDG_DATA_HOME/ringwake, or ~/.local/share/ringwake
// when the variable is unset or not absolute), made on first use; headless and scripted
// runs keep everything in memory so each run starts the same, unless --user-data asks for
// the data folder. --prefs FILE overrides both: the store is that file and the data folder
// is the file's folder.
//
// A data folder that cannot be made or written is reported once; the game then plays on
// with everything in memory. At the start, what copies of the game killed while saving left
// in the folder (temporary files of writers no longer running) is taken away.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/core/PreferenceStore.h"

namespace rw::app {

// The user's data folder for the game (not made or checked).
std::filesystem::path userDataFolder();

// Makes `folder` if it is missing and checks that a file can be made in it; the reason
// when it cannot be used.
std::optional<std::string> prepareDataFolder(const std::filesystem::path& folder);

struct SaveData {
  std::unique_ptr<PreferenceStore> prefs;
  std::optional<std::filesystem::path> folder;  // none: nothing is saved between runs
};

// The store and data folder for a run. `playerSession`: the window build played by a
// person (a run that is not reproducible()), which keeps progress by default.
SaveData openSaveData(const Options& options, bool playerSession);

}  // namespace rw::app
