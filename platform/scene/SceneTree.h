// SceneTree: a scene or template file after reading and template expansion, before
// anything exists in the engine. Every template copy is already spelled out in it, so
// references can be checked against the objects the build will make, and the build
// itself can no longer fail on the file's content.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace rw {
class Engine;
class SceneObject;
class Template;
}  // namespace rw

namespace rw::scene {

using TemplateLookup = std::function<std::shared_ptr<Template>(const std::string& name)>;

// Where the paths of a value start from: the file it was written in. A template's
// paths stay inside its own copy, however the copy was renamed or placed.
struct PathContext {
  int docRoot = -1;         // node of the template copy's root; -1 for the scene's roots
  std::string docRootName;  // the root's name in the template file
  std::string file;         // for messages
};

struct FieldValue {
  std::string name;
  Json value;
  PathContext context;
  std::string where;  // object path in `context.file`, for messages
};

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
  std::string file;
  std::string where;
};

struct NodeSpec {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{};
  Vec3 rotation{};  // Euler degrees
  Vec3 scale{1, 1, 1};
  int parent = -1;
  std::vector<int> children;
  std::vector<ComponentSpec> components;
};

class SceneTree {
 public:
  std::vector<NodeSpec> nodes;  // parents before their children
  std::vector<int> roots;

  // The node a path names from `from` within `context`, or -1 with the reason.
  // Forms: "/Root/Child" (from the file's root), "." (this object), "./Child",
  // "../Sibling" (relative to `from`).
  int find(const std::string& path, const PathContext& context, int from,
           std::string& reason) const;
  // Where the node's first component of the type (or of one derived from it) is: its index
  // in the node's `components`, kTransformComponent, or -1 when it has none. Remembered
  // per node and type, so many references to one object of many components cost one search.
  static constexpr int kTransformComponent = -2;
  int findComponent(int node, const TypeInfo& type) const;
  bool hasComponent(int node, const TypeInfo& type) const {
    return findComponent(node, type) != -1;
  }

  // Makes the objects as roots of the active scene, their components, then every field
  // value. Call inside Engine::beginBuild/endBuild so onCreate sees the whole tree.
  // Returns the made objects, index for index with `nodes`.
  std::vector<SceneObject*> build(Engine& engine, const TemplateLookup& templates) const;

 private:
  int child(int node, const std::string& name) const;

  // The first child of each name under each parent (kSceneRoot for the roots), so a path
  // costs one lookup per name however many siblings share the parent. Made by the first
  // lookup, once the tree is complete; made again if nodes were added since.
  struct ChildKey {
    int parent;
    std::string name;
    bool operator==(const ChildKey&) const = default;
  };
  struct ChildKeyHash {
    size_t operator()(const ChildKey& k) const {
      return std::hash<std::string>()(k.name) ^
             (static_cast<size_t>(k.parent) * 0x9E3779B97F4A7C15u);
    }
  };
  mutable std::unordered_map<ChildKey, int, ChildKeyHash> childIndex_;
  mutable size_t indexedNodes_ = 0;
  struct ComponentKeyHash {
    size_t operator()(const std::pair<int, const TypeInfo*>& k) const {
      return std::hash<const TypeInfo*>()(k.second) ^
             (static_cast<size_t>(k.first) * 0x9E3779B97F4A7C15u);
    }
  };
  mutable std::unordered_map<std::pair<int, const TypeInfo*>, int, ComponentKeyHash>
      foundComponents_;
};

}  // namespace rw::scene
