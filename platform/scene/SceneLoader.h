// Scene and template files (JSON under assets/). Full description in
// docs/scene-format.md; in short:
//
//   scene file:    {"objects": [OBJECT, ...]}
//   template file: OBJECT                     (assets/templates/NAME.json)
//   OBJECT:        {"name": "Boat", "tag": "Player", "active": true,
//                   "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees),
//                   "scale": [x, y, z],
//                   "components": [{"type": "HurdleCont", "enabled": true,
//                                   "fields": {"speed": 3.5, "target": {"path": "/Ring"}}}],
//                   "children": [OBJECT, ...]}
//   template copy: {"template": "Ring", "name": ..., "position": ..., (any object key),
//                   "overrides": {"RingType": {"field": value}}}
//
// Field values take the registry's JSON forms (TypeRegistry.h). References are paths:
// "/Root/Child" from the file's roots (in a template, from its own root), "." for this
// object, "./Child" and "../Sibling" relative to it; components add the type from the
// field's declaration. Objects that survive scene loads can be named by absolute path.
//
// Loading checks the whole file before anything is built and collects every error,
// each naming the file, the object path and the field. Hostile files are bounded by
// SceneLimits.h: size, nesting, object count, array length, template cycles.
//
// Depends on the engine core only; asset kinds are reached through the AssetLibrary.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/JsonFile.h"
#include "platform/scene/JsonTemplate.h"
#include "platform/scene/LoadErrors.h"
#include "platform/scene/SceneExpander.h"
#include "platform/scene/SceneTree.h"

namespace rw {
class Engine;
class Template;
}  // namespace rw

namespace rw::scene {

class SceneLoader {
 public:
  // Templates are read from `templateDir`/NAME.json and kept in engine.assets() once checked.
  SceneLoader(Engine& engine, std::filesystem::path templateDir)
      : engine_(engine), templateDir_(std::move(templateDir)) {}

  // The checked tree of a scene file, or nothing with every problem in `errors`.
  std::optional<SceneTree> loadScene(const std::filesystem::path& file, LoadErrors& errors);
  std::optional<SceneTree> loadSceneText(std::string_view text, const std::string& label,
                                         LoadErrors& errors);
  // The checked template by name, or null with its problems in `errors`.
  std::shared_ptr<Template> loadTemplate(const std::string& name, LoadErrors& errors);

 private:
  std::optional<SceneTree> expandScene(const Json& json, const std::string& label,
                                       LoadErrors& errors);
  void checkFields(const SceneTree& tree, LoadErrors& errors);
  TemplateSource templateSource(const std::string& name, LoadErrors& errors);
  std::filesystem::path templateFile(const std::string& name) const;

  Engine& engine_;
  std::filesystem::path templateDir_;
  std::map<std::string, JsonFileResult> templateFiles_;
  std::map<std::string, std::shared_ptr<JsonTemplate>> inProgress_;
  int nesting_ = 0;
};

// A template name is a plain file name: no folders, nothing hidden.
bool isValidTemplateName(const std::string& name);

}  // namespace rw::scene
