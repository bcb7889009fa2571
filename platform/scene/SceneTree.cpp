#include "platform/scene/SceneTree.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/TreeResolver.h"

namespace rw::scene {

namespace {
// The scene's roots seen as one parent, so "../Sibling" works from a root object.
constexpr int kSceneRoot = -2;
}  // namespace

int SceneTree::child(int node, const std::string& name) const {
  if (indexedNodes_ != nodes.size()) {
    // Nodes come parents first and siblings in order, so the first one kept is the first
    // child of that name.
    childIndex_.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
      const int parent = nodes[i].parent < 0 ? kSceneRoot : nodes[i].parent;
      childIndex_.try_emplace(ChildKey{parent, nodes[i].name}, static_cast<int>(i));
    }
    indexedNodes_ = nodes.size();
  }
  auto it = childIndex_.find(ChildKey{node, name});
  return it == childIndex_.end() ? -1 : it->second;
}

int SceneTree::find(const std::string& path, const PathContext& context, int from,
                    std::string& reason) const {
  reason = "no object at path " + path;
  if (path.empty()) {
    reason = "an empty path names no object";
    return -1;
  }
  auto names = splitPath(path);
  int at;
  size_t i = 0;
  if (path[0] == '/') {
    if (names.empty()) return -1;
    if (context.docRoot >= 0) {
      // Inside a template, "/Name" is the copy's root whatever the copy was renamed to.
      if (names[0] != context.docRootName) return -1;
      at = context.docRoot;
    } else {
      at = child(kSceneRoot, names[0]);
    }
    i = 1;
  } else if (path[0] == '.') {
    at = from;
  } else {
    reason = "path " + path + " must start with '/' (from the root) or '.' (from this object)";
    return -1;
  }
  for (; at != -1 && i < names.size(); ++i) {
    const std::string& n = names[i];
    if (n == ".") continue;
    if (n == "..") {
      // docRoot is -1 outside a template and `at` is never -1 inside the loop, so this can only
      // match at the root of a template copy.
      if (at == context.docRoot) {
        reason = "path " + path + " leaves its template's objects";
        return -1;
      }
      if (at == kSceneRoot) {
        reason = "path " + path + " goes above the scene's roots";
        return -1;
      }
      at = nodes[static_cast<size_t>(at)].parent;
      // A root's parent is -1, which would read as not found, so it becomes kSceneRoot: from a
      // root, "../Menu" then searches `roots` for Menu.
      if (at < 0) at = kSceneRoot;
      continue;
    }
    at = child(at, n);
  }
  if (at == kSceneRoot) {
    reason = "path " + path + " names the scene, not an object";
    return -1;
  }
  return at;
}

int SceneTree::findComponent(int node, const TypeInfo& type) const {
  auto [it, fresh] = foundComponents_.try_emplace({node, &type}, -1);
  if (!fresh) return it->second;
  // The transform comes first on every object, as on the objects the build makes.
  if (const TypeInfo* t = TypeRegistry::global().find<Transform>(); t && t->isA(type)) {
    it->second = kTransformComponent;
    return it->second;
  }
  const auto& components = nodes[static_cast<size_t>(node)].components;
  for (size_t k = 0; k < components.size(); ++k)
    if (components[k].type && components[k].type->isA(type)) {
      it->second = static_cast<int>(k);
      break;
    }
  return it->second;
}

std::vector<SceneObject*> SceneTree::build(Engine& engine, const TemplateLookup& templates) const {
  std::vector<SceneObject*> made(nodes.size(), nullptr);
  std::vector<std::vector<Component*>> components(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodeSpec& n = nodes[i];
    SceneObject* parent = n.parent >= 0 ? made[static_cast<size_t>(n.parent)] : nullptr;
    SceneObject* o = engine.createObject(n.name, parent);
    made[i] = o;
    o->setTag(n.tag);
    o->transform().setLocalPosition(n.position);
    o->transform().setLocalEulerAngles(n.rotation);
    o->transform().setLocalScale(n.scale);
    for (auto& c : n.components) components[i].push_back(o->addComponent(*c.type));
  }
  // Field values after every object exists, so references in any direction resolve.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodeSpec& n = nodes[i];
    for (size_t k = 0; k < n.components.size(); ++k) {
      Component* comp = components[i][k];
      if (!comp) continue;
      const ComponentSpec& spec = n.components[k];
      for (auto& fv : spec.fields) {
        const FieldInfo* f = spec.type->field(fv.name);
        TreeResolver resolver(*this, engine, fv.context, static_cast<int>(i),
                              TreeResolver::Built{&made, &components}, templates);
        std::string err = f ? f->set(comp, fv.value, resolver) : "unknown field";
        if (!err.empty())
          logError(fv.context.file + ": " + fv.where + ": " + spec.type->name + "." + fv.name +
                   ": " + err);
      }
      if (!spec.enabled) comp->setEnabled(false);
    }
  }
  // Activity last: a component's creation hook waits for its object to be active, and
  // by now every field it may read has its value.
  for (size_t i = 0; i < nodes.size(); ++i)
    if (!nodes[i].active) made[i]->setActive(false);
  return made;
}

}  // namespace rw::scene
