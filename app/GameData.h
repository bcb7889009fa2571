// GameData: the folder that holds the game's scenes/ and templates/, found relative to the
// executable so the game runs wherever it is installed or moved: first the installed
// layout (<prefix>/bin/ringwake reads <prefix>/share/ringwake), then the build tree (the
// build folder holds share/ringwake with links to the source's assets, and programs in its
// sub-folders look up through their parents). A build for a virtual file system (the web)
// names its folder at configure time instead (RINGWAKE_DATA_DIR).
#pragma once

#include <filesystem>

namespace rw::app {

// The folder found; when none holds the game's data, the installed layout's folder, so the
// scene that fails to load names where the data belongs.
const std::filesystem::path& assetDir();

}  // namespace rw::app
