/*
 * Keeps the cached active and runnable flags of a scene tree in step with its switches, and
 * reports changes to the engine. A change to an object's own switch is combined with its parent's
 * state and pushed down through the transforms, refreshing behaviours and calling component hooks
 * on the way; the engine hears of it last. Parent, child and path lookups go through transform_,
 * which starts null and must be set before they are used.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

// ---- Component -----------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

const std::string& Component::typeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is refreshed before the hook, so activeStateChanged already sees the new runnable
  // state. Of the two directions, only enabling is reported to the engine.
  if (isBehaviour_) static_cast<Behaviour*>(this)->refreshRunnable();
  activeStateChanged();
  if (enabled) object_->engine().objectActivationChanged(*object_);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Behaviour::refreshRunnable() {
  runnable_ = started_ && enabled() && object().activeInHierarchy();
}

// ---- SceneObject ----------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name, uint64_t id)
    : engine_(&engine), name_(std::move(name)), id_(id) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(const std::string& name) {
  if (name == name_) return;
  // The old name is copied first because objectRenamed runs when name() already returns the new
  // one.
  std::string old = name_;
  name_ = name;
  engine_->objectRenamed(*this, old);
}

void SceneObject::setTag(const std::string& tag) {
  if (tag == tag_) return;
  std::string old = tag_;
  tag_ = tag;
  engine_->objectRetagged(*this, old);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SceneObject* p = parent();
  refreshActiveInHierarchy(p ? p->activeInHierarchy() : true);
  engine_->objectActivationChanged(*this);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
  // An object switched on under an inactive parent stays inactive: true && false gives false. One
  // being destroyed counts as inactive too, and passes that on to its children.
  bool now = activeSelf_ && parentActive && !destroying_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed) {
    for (auto& c : components_) {
      if (c->isBehaviour_) static_cast<Behaviour*>(c.get())->refreshRunnable();
      c->activeStateChanged();
    }
  }
  for (Transform* child : transform_->children()) child->object().refreshActiveInHierarchy(now);
}

SceneObject* SceneObject::parent() const {
  Transform* p = transform_->parent();
  return p ? &p->object() : nullptr;
}

SceneObject* SceneObject::child(size_t i) const {
  Transform* c = transform_->child(i);
  return c ? &c->object() : nullptr;
}

std::string SceneObject::path() const {
  std::string p;
  for (const SceneObject* o = this; o; o = o->parent()) p = "/" + o->name_ + p;
  return p;
}

Component* SceneObject::addComponent(std::type_index type) {
  const TypeInfo* info = TypeRegistry::global().find(type);
  if (!info) {
    logError(std::string("Cannot add an unregistered component type to ") + path());
    return nullptr;
  }
  return addComponent(*info);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    logError("Cannot add component " + type.name + " to " + path() + ": the type is abstract");
    return nullptr;
  }
  auto c = type.create();
  Component* raw = c.get();
  // object_ and type_ are set before componentAdded because engine(), transform() and typeName()
  // read them. raw stays valid as components_ grows, since the vector moves only the owning
  // pointers.
  raw->object_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(c));
  engine_->componentAdded(*raw);
  return raw;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->typeInfo() && c->typeInfo()->isA(type)) return c.get();
  return nullptr;
}

}  // namespace rw
