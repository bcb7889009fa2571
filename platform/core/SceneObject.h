// SceneObject: a named, tagged node of a scene with a transform and components.
// Objects are owned by the engine's scenes; gameplay code holds Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace rw {

class Engine;

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(const std::string& name);
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& tag);
  bool compareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  SceneObject* parent() const;
  SceneObject* child(size_t i) const;
  size_t childCount() const { return transform_->childCount(); }
  // Path from the root, "/Root/Child/Grandchild".
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Adds a registered component type; the engine runs its onCreate once the object is active.
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(std::type_index(typeid(T))));
  }
  Component* addComponent(std::type_index type);
  Component* addComponent(const TypeInfo& type);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive children included when includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && parent()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : transform_->children()) {
      auto& o = c->object();
      if (!includeInactive && !o.activeSelf()) continue;
      if (auto* t = o.getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;

  Engine& engine() const { return *engine_; }
  uint64_t id() const { return id_; }
  // Marked to survive scene loads.
  bool persistent() const { return persistent_; }
  bool destroying() const { return destroying_; }

 private:
  friend class Engine;
  friend class Transform;
  SceneObject(Engine& engine, std::string name, uint64_t id);
  void refreshActiveInHierarchy(bool parentActive);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroying_ = false;
  uint64_t id_;
  int sceneSlot_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rw
