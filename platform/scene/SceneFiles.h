// Scene files in the engine's scene table: an entry whose prepare step reads and checks
// the file (a bad file leaves the current scene running, with every error logged), and
// a resolver that turns a path given at run time ("--scene x.json", a script's load)
// into such an entry.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/SceneEntry.h"

namespace rw::scene {

// Templates named by scene files are read from here.
std::filesystem::path defaultTemplateDir();
void setDefaultTemplateDir(std::filesystem::path dir);

SceneEntry sceneFileEntry(int buildIndex, std::string name, std::filesystem::path file);

// Answers names that end in ".json" and name an existing file, as given or below one of
// `searchDirs`; the entry's build index is -1 and its name the path as given.
std::function<std::optional<SceneEntry>(const std::string&)> sceneFileResolver(
    std::vector<std::filesystem::path> searchDirs);
// The file a scene name or path refers to, if it names an existing .json file.
std::optional<std::filesystem::path> findSceneFile(
    const std::string& nameOrPath, const std::vector<std::filesystem::path>& searchDirs);

}  // namespace rw::scene
