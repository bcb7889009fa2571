// JsonTemplate: a template read from assets/templates/NAME.json. The file is checked in
// full when first used; each copy is built from the checked tree, so making a copy in
// the middle of a race cannot fail on the file.
#pragma once

#include <filesystem>

#include "platform/core/Template.h"
#include "platform/scene/SceneTree.h"

namespace rw::scene {

class JsonTemplate : public Template {
 public:
  JsonTemplate(std::string name, std::filesystem::path templateDir)
      : Template(std::move(name)), templateDir_(std::move(templateDir)) {}

  // Called once the file has been checked.
  void setTree(SceneTree tree) { tree_ = std::move(tree); }
  const SceneTree& tree() const { return tree_; }

  SceneObject* build(Engine& engine) override;
  Vec3 position() const override;
  Quat rotation() const override;
  std::string tag() const override;
  size_t objectCount() const override { return tree_.nodes.size(); }

 private:
  SceneTree tree_;
  std::filesystem::path templateDir_;
};

}  // namespace rw::scene
