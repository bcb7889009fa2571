// Template: a stored scene object tree that can be copied into the scene at a
// position and rotation. Scene files provide templates; tests may build one from code.
#pragma once

#include <functional>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace rw {

class Engine;
class SceneObject;

class Template : public Asset {
 public:
  using Asset::Asset;
  // Builds the copy as a root of the active scene. Returns null (with a logged error) on failure.
  virtual SceneObject* build(Engine& engine) = 0;
  // The template's own root pose, used when a copy is placed "at the template's position".
  virtual Vec3 position() const { return {}; }
  virtual Quat rotation() const { return Quat::identity(); }
};

// A template whose copies are made by code.
class CodeTemplate : public Template {
 public:
  using Builder = std::function<SceneObject*(Engine&)>;
  CodeTemplate(std::string name, Builder builder, Vec3 position = {})
      : Template(std::move(name)), builder_(std::move(builder)), position_(position) {}
  SceneObject* build(Engine& engine) override { return builder_(engine); }
  Vec3 position() const override { return position_; }

 private:
  Builder builder_;
  Vec3 position_;
};

}  // namespace rw
