// Template: a stored scene object tree that can be copied into the scene at a
// position and rotation. Scene files provide templates; tests may build one from code.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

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
  // The tag its copies' root carries, known before any copy is made.
  virtual std::string tag() const { return "Untagged"; }
  // Objects one copy makes, for the engine's live-object budget.
  virtual size_t objectCount() const { return 1; }
};

// A template whose copies are made by code. Given a tag, every copy's root carries it.
class CodeTemplate : public Template {
 public:
  using Builder = std::function<SceneObject*(Engine&)>;
  CodeTemplate(std::string name, Builder builder, Vec3 position = {},
               std::optional<std::string> tag = std::nullopt)
      : Template(std::move(name)),
        builder_(std::move(builder)),
        position_(position),
        tag_(std::move(tag)) {}
  SceneObject* build(Engine& engine) override;
  Vec3 position() const override { return position_; }
  std::string tag() const override { return tag_ ? *tag_ : Template::tag(); }

 private:
  Builder builder_;
  Vec3 position_;
  std::optional<std::string> tag_;
};

}  // namespace rw
