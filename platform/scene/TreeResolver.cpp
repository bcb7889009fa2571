/*
 * Answers which object, component or asset a reference names, both for checking a file and for the
 * build. Path lookups ask the SceneTree first and turn to surviving objects only when it has no
 * match, so a node wins over a survivor at the same path. The check methods return an empty string
 * for success, the resolve methods a pointer or null. Tree, engine and context are held by
 * reference and must outlive the resolver.
 */
#include "platform/scene/TreeResolver.h"

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/ObjectPath.h"

namespace rw::scene {

SceneObject* TreeResolver::survivor(const std::string& path) const {
  if (context_.docRoot >= 0) return nullptr;  // a template stays inside its own copy
  return findByPath(engine_, path, true);
}

std::string TreeResolver::checkObject(const std::string& path) {
  std::string reason;
  if (tree_.find(path, context_, from_, reason) >= 0 || survivor(path)) return {};
  return reason;
}

SceneObject* TreeResolver::resolveObject(const std::string& path) {
  std::string reason;
  int node = tree_.find(path, context_, from_, reason);
  // Before the build a node found gives null, without trying a survivor: the path belongs to an
  // object that does not exist yet.
  if (node >= 0) return built_.objects ? (*built_.objects)[static_cast<size_t>(node)] : nullptr;
  return survivor(path);
}

std::string TreeResolver::checkComponent(const std::string& path, std::type_index type) {
  const TypeInfo* info = TypeRegistry::global().find(type);
  // An unregistered type has no name to print, and it fails the check even when the object is
  // there.
  const std::string typeName = info ? info->name : std::string("component");
  std::string reason;
  int node = tree_.find(path, context_, from_, reason);
  if (node >= 0) {
    if (info && tree_.hasComponent(node, *info)) return {};
    return "the object at " + path + " has no " + typeName;
  }
  if (SceneObject* o = survivor(path)) {
    if (info && o->getComponent(*info)) return {};
    return "the object at " + path + " has no " + typeName;
  }
  return reason;
}

Component* TreeResolver::resolveComponent(const std::string& path, std::type_index type) {
  const TypeInfo* info = TypeRegistry::global().find(type);
  if (!info) return nullptr;
  std::string reason;
  const int node = tree_.find(path, context_, from_, reason);
  if (node >= 0 && built_.objects && built_.components) {
    // The tree already knows which of the object's components it is.
    const auto at = static_cast<size_t>(node);
    // k counts the node's component specs, and the build keeps its made components in the same
    // order, so k = 1 is the second one listed. The transform is not in that list and has its own
    // marker.
    const int k = tree_.findComponent(node, *info);
    if (k == SceneTree::kTransformComponent) return &(*built_.objects)[at]->transform();
    return k >= 0 ? (*built_.components)[at][static_cast<size_t>(k)] : nullptr;
  }
  SceneObject* o = resolveObject(path);
  return o ? o->getComponent(*info) : nullptr;
}

std::shared_ptr<Asset> TreeResolver::resolveAsset(std::type_index kind, const std::string& name) {
  return engine_.assets().find(kind, name);
}

std::shared_ptr<Template> TreeResolver::resolveTemplate(const std::string& name) {
  // Calling an empty std::function would throw, so a resolver made without a lookup finds no
  // template.
  return templates_ ? templates_(name) : nullptr;
}

}  // namespace rw::scene
