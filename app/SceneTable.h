// The game's scene table: build indices 0 (start), 1 (front end) and 2 (race), and the
// shipped module scenes by name ("air-combat", "helicopter"). Each is a scene file in the
// game data's scenes/ (assets/scenes/ in the source). Every entry is registered; one whose
// file is missing fails to load with an error that names the file ("Scene "race" was not
// loaded: scene 2 ("race") has no file ...") and the game stays where it is, rather than a
// half-built game. Any other .json path loads as a scene file too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rw {
class Engine;
}  // namespace rw

namespace rw::app {

struct ShippedScene {
  int buildIndex;
  const char* name;
  const char* file;  // in the data folder's scenes/
};

// The table as the game ships it; indices 3 and 4 carry the module scenes so that every
// entry has a build index of its own.
const std::vector<ShippedScene>& shippedScenes();

// Registers every shipped scene whose file exists, and the resolver for scene file paths
// (as given, or relative to the game's data folder, e.g. scenes/race.json).
void registerGameScenes(Engine& engine, const std::filesystem::path& assetDir);

// Why a scene name, index or path cannot be loaded; nullopt when it can.
std::optional<std::string> sceneProblem(const std::string& scene,
                                        const std::filesystem::path& assetDir);

}  // namespace rw::app
