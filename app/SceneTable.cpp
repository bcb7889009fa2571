#include "app/SceneTable.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneFiles.h"

namespace rw::app {

namespace {

// Compares the files themselves, so links and different spellings of one path match. A missing
// file gives false through the error code instead of an exception.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// The current directory comes first, so a file there wins over one of the same relative path in
// the game data.
std::vector<std::filesystem::path> searchDirs(const std::filesystem::path& assetDir) {
  return {std::filesystem::current_path(), assetDir};
}

}  // namespace

const std::vector<ShippedScene>& shippedScenes() {
  static const std::vector<ShippedScene> table = {{0, "start", "start.json"},
                                                  {1, "frontend", "frontend.json"},
                                                  {2, "race", "race.json"},
                                                  {3, "air-combat", "air-combat.json"},
                                                  {4, "helicopter", "helicopter.json"}};
  return table;
}

void registerGameScenes(Engine& engine, const std::filesystem::path& assetDir) {
  scene::setDefaultTemplateDir(assetDir / "templates");
  std::error_code ec;
  // A shipped scene whose file is missing (an installed copy that lost it) is known all the
  // same, so that loading it says which file is missing rather than that it does not exist.
  for (auto& s : shippedScenes()) {
    auto file = assetDir / "scenes" / s.file;
    SceneEntry entry = scene::sceneFileEntry(s.buildIndex, s.name, file);
    if (!std::filesystem::is_regular_file(file, ec)) {
      const std::string missing = "scene " + std::to_string(s.buildIndex) + " (\"" + s.name +
                                  "\") has no file " + file.generic_string();
      entry.prepare = [missing](std::string& error) -> std::function<void(Engine&)> {
        error = missing;
        return nullptr;
      };
    }
    engine.registerScene(std::move(entry));
  }
  auto dirs = searchDirs(assetDir);
  engine.setSceneResolver([dirs, assetDir](const std::string& name) -> std::optional<SceneEntry> {
    auto file = scene::findSceneFile(name, dirs);
    if (!file) return std::nullopt;
    // A shipped scene named by its path keeps its build index, so the game's own checks
    // of the active scene behave as when it was loaded by index.
    for (auto& s : shippedScenes())
      if (sameFile(*file, assetDir / "scenes" / s.file))
        return scene::sceneFileEntry(s.buildIndex, s.name, *file);
    return scene::sceneFileEntry(-1, name, *file);
  });
}

std::optional<std::string> sceneProblem(const std::string& scene,
                                        const std::filesystem::path& assetDir) {
  for (auto& s : shippedScenes()) {
    // Indices are compared as text: "2" and "race" both match the race, but "02" goes on to the
    // file search.
    if (scene != std::to_string(s.buildIndex) && scene != s.name) continue;
    auto file = assetDir / "scenes" / s.file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return "scene " + std::to_string(s.buildIndex) + " (\"" + s.name + "\") has no file " +
           file.generic_string();
  }
  if (scene::findSceneFile(scene, searchDirs(assetDir))) return std::nullopt;
  // The range in this message is written by hand and must follow the table.
  return "no scene \"" + scene + "\": not a build index of the game (0 to 4), a shipped " +
         "scene name, or an existing .json scene file";
}

}  // namespace rw::app
