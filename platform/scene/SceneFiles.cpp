/*
 * Connects scene files to the engine's scene table in two stages. An entry's prepare step loads
 * and checks the file and returns either an error text or a function that builds the checked tree
 * later. The resolver finds a file for a path given at run time and wraps it in the same kind of
 * entry.
 */
#include "platform/scene/SceneFiles.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace rw::scene {

namespace {
// A function-local static is set up on first use, so the setting works even during static
// initialization.
std::filesystem::path& templateDirSetting() {
  static std::filesystem::path dir = "assets/templates";
  return dir;
}
}  // namespace

std::filesystem::path defaultTemplateDir() { return templateDirSetting(); }
void setDefaultTemplateDir(std::filesystem::path dir) { templateDirSetting() = std::move(dir); }

SceneEntry sceneFileEntry(int buildIndex, std::string name, std::filesystem::path file) {
  SceneEntry entry;
  entry.buildIndex = buildIndex;
  entry.name = std::move(name);
  entry.prepare = [file](std::string& error) -> std::function<void(Engine&)> {
    // Tested when prepare runs, so entries can be created before there is an engine.
    if (!Engine::exists()) {
      error = "no engine to load " + file.generic_string() + " into";
      return nullptr;
    }
    const auto dir = defaultTemplateDir();
    LoadErrors errors;
    SceneLoader loader(Engine::current(), dir);
    auto tree = loader.loadScene(file, errors);
    if (!tree) {
      error = errors.text();
      return nullptr;
    }
    // std::function copies its target, so the tree is shared rather than copied along with it.
    auto checked = std::make_shared<SceneTree>(std::move(*tree));
    // Keeps the directory used for the check, even if the default changes before the build.
    return [checked, dir](Engine& engine) {
      LoadErrors late;
      SceneLoader templates(engine, dir);
      checked->build(engine, [&](const std::string& n) { return templates.loadTemplate(n, late); });
    };
  };
  return entry;
}

std::optional<std::filesystem::path> findSceneFile(
    const std::string& nameOrPath, const std::vector<std::filesystem::path>& searchDirs) {
  std::filesystem::path p(nameOrPath);
  if (p.extension() != ".json") return std::nullopt;
  // With an error code, a path that cannot be examined counts as not found instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec)) return p;
  if (p.is_relative())
    for (auto& dir : searchDirs)
      if (std::filesystem::is_regular_file(dir / p, ec)) return dir / p;
  return std::nullopt;
}

std::function<std::optional<SceneEntry>(const std::string&)> sceneFileResolver(
    std::vector<std::filesystem::path> searchDirs) {
  return [searchDirs](const std::string& s) -> std::optional<SceneEntry> {
    auto file = findSceneFile(s, searchDirs);
    if (!file) return std::nullopt;
    return sceneFileEntry(-1, s, *file);
  };
}

}  // namespace rw::scene
