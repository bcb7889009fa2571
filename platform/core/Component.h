// Component: anything attached to a scene object. Behaviour (game logic with
// hooks) derives from it; so do the engine's own parts (rigid bodies, colliders,
// cameras, widgets). Components are owned by their object.
#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace rw {

class SceneObject;
class Transform;
struct TypeInfo;
class Engine;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  const TypeInfo* typeInfo() const { return type_; }
  const std::string& typeName() const;
  Engine& engine() const;

  // Only behaviours and a few engine parts honour the flag; it is kept on every component
  // so scene files and scripted runs treat all components alike.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Engine-internal notifications (not gameplay hooks): the component joined its object,
  // is about to leave the game, or its enabled/active state changed.
  virtual void attached() {}
  virtual void detaching() {}
  virtual void activeStateChanged() {}

 protected:
  // Set by Behaviour, so the engine tells a behaviour from another component without a
  // dynamic cast where objects turn on and off every frame.
  bool isBehaviour_ = false;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
};

}  // namespace rw
