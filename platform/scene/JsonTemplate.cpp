/*
 * Copies a checked node tree into the engine and answers pose and tag from node 0; while the tree
 * is empty, build returns null and the others give defaults.
 */
#include "platform/scene/JsonTemplate.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

namespace rw::scene {

SceneObject* JsonTemplate::build(Engine& engine) {
  if (tree_.nodes.empty()) {
    logError("Template \"" + name() + "\" has not been checked and cannot be copied");
    return nullptr;
  }
  LoadErrors errors;
  SceneLoader loader(engine, templateDir_);
  auto made =
      tree_.build(engine, [&](const std::string& n) { return loader.loadTemplate(n, errors); });
  // Errors from loading nested templates are logged but do not discard what was built.
  if (!errors.empty()) logError(errors.text());
  return made.empty() ? nullptr : made[0];
}

Vec3 JsonTemplate::position() const {
  return tree_.nodes.empty() ? Vec3{} : tree_.nodes[0].position;
}

Quat JsonTemplate::rotation() const {
  return tree_.nodes.empty() ? Quat::identity() : Quat::euler(tree_.nodes[0].rotation);
}

std::string JsonTemplate::tag() const {
  return tree_.nodes.empty() ? Template::tag() : tree_.nodes[0].tag;
}

}  // namespace rw::scene
