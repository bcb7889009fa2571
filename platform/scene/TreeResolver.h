// TreeResolver: the reference resolver of scene loading. Paths are looked up in the
// expanded SceneTree, so a file is checked against the objects it will make; objects
// that survive scene loads can be named by absolute path too. Before the build it only
// checks; once the objects exist it hands them out.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneTree.h"

namespace rw::scene {

class TreeResolver : public RefResolver {
 public:
  // What the build has made, index for index with the tree's nodes and their components;
  // empty while checking.
  struct Built {
    const std::vector<SceneObject*>* objects = nullptr;
    const std::vector<std::vector<Component*>>* components = nullptr;
  };

  TreeResolver(const SceneTree& tree, Engine& engine, const PathContext& context, int from,
               Built built, TemplateLookup templates)
      : tree_(tree),
        engine_(engine),
        context_(context),
        from_(from),
        built_(built),
        templates_(std::move(templates)) {}

  std::string checkObject(const std::string& path) override;
  SceneObject* resolveObject(const std::string& path) override;
  std::string checkComponent(const std::string& path, std::type_index type) override;
  Component* resolveComponent(const std::string& path, std::type_index type) override;
  std::shared_ptr<Asset> resolveAsset(std::type_index kind, const std::string& name) override;
  std::shared_ptr<Template> resolveTemplate(const std::string& name) override;

 private:
  SceneObject* survivor(const std::string& path) const;

  const SceneTree& tree_;
  Engine& engine_;
  const PathContext& context_;
  int from_;
  Built built_;
  TemplateLookup templates_;
};

}  // namespace rw::scene
