/*
 * Answers lookups about registered component types and converts operation arguments from one kind
 * to another. Tables are kept per type_index, and each names its base only by type_index, so
 * searches for fields, operations and routines climb from the type through base() until a base is
 * not registered. Base links and by-name field tables are cached in the type and stay good while
 * the registry's generation stands; the caches start at 0 and the generation at 1, so the first
 * use fills them.
 */
#include "platform/core/TypeRegistry.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/SceneObject.h"

namespace rw {

bool convertArg(const OpArg& in, ArgKind want, std::type_index componentType, OpArg& out) {
  ArgKind have = in.kind();
  if (have == want) {
    if (want == ArgKind::Component) {
      auto* c = std::get<Component*>(in.value);
      // A null component passes, and so does any component when the wanted type is not registered;
      // otherwise the component's type must be the wanted one or derive from it.
      const TypeInfo* wantInfo = TypeRegistry::global().find(componentType);
      if (c && wantInfo && (!c->typeInfo() || !c->typeInfo()->isA(*wantInfo))) return false;
    }
    out = in;
    return true;
  }
  if (want == ArgKind::Float && have == ArgKind::Int) {
    out = OpArg(static_cast<float>(std::get<int32_t>(in.value)));
    return true;
  }
  if (want == ArgKind::Int && have == ArgKind::Float) {
    float f = std::get<float>(in.value);
    // Only whole values convert: 3.0 gives 3, while 2.5 and NaN fail the floor test. 2147483520 is
    // the largest float below 2^31; anything above it, infinity included, would overflow the cast.
    if (std::floor(f) != f || f < -2147483648.f || f > 2147483520.f) return false;
    out = OpArg(static_cast<int32_t>(f));
    return true;
  }
  if (want == ArgKind::Component && have == ArgKind::Object) {
    auto* o = std::get<SceneObject*>(in.value);
    const TypeInfo* wantInfo = TypeRegistry::global().find(componentType);
    if (!o || !wantInfo) return false;
    Component* c = o->getComponent(*wantInfo);
    if (!c) return false;
    out = OpArg(c);
    return true;
  }
  if (want == ArgKind::Object && have == ArgKind::Component) {
    auto* c = std::get<Component*>(in.value);
    // A null component converts to a null object and succeeds, unlike the object-to-component case
    // above, which refuses null.
    out = OpArg(c ? &c->object() : static_cast<SceneObject*>(nullptr));
    return true;
  }
  return false;
}

std::string registeredTypeName(std::type_index type) {
  const TypeInfo* t = TypeRegistry::global().find(type);
  return t ? t->name : std::string("component");
}

// ---- Type tables -------------------------------------------------------------------

std::string outOfBounds(const FieldBounds& bounds) {
  char text[96];
  std::snprintf(text, sizeof text, "expected a number from %.10g to %.10g", bounds.min, bounds.max);
  return text;
}

// Looked up again only after more types have registered (a base may come later).
const TypeInfo* TypeInfo::base() const {
  const TypeRegistry& registry = TypeRegistry::global();
  if (baseFoundAt_ != registry.generation()) {
    base_ = registry.find(baseType);
    baseFoundAt_ = registry.generation();
  }
  return base_;
}

// Compares addresses, which works because slot() keeps a single table per type_index. A type
// counts as its own kind.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::fields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // Walks the chain backwards to put the root's fields first. A base field hidden by a derived one
  // is still listed here, though field() returns only the derived one.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->ownFields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
  const uint64_t now = TypeRegistry::global().generation();
  if (fieldsIndexedAt_ != now) {
    fieldsByName_.clear();
    // Goes from the derived type to the root, and try_emplace keeps the first entry for a name, so
    // the derived field wins.
    for (const TypeInfo* t = this; t; t = t->base())
      for (auto& f : t->ownFields) fieldsByName_.try_emplace(f.name, &f);
    fieldsIndexedAt_ = now;
  }
  auto it = fieldsByName_.find(fieldName);
  return it == fieldsByName_.end() ? nullptr : it->second;
}

const OpInfo* TypeInfo::op(const std::string& opName, ArgKind given) const {
  const OpInfo* convertible = nullptr;
  const OpInfo* noArg = nullptr;
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (auto& o : t->ownOps) {
      if (o.name != opName) continue;
      // An exact match returns at once even from a base, so a base's Float overload beats a
      // derived Int one when a Float is given.
      if (o.arg == given) return &o;
      OpArg probe;
      bool conv = (given == ArgKind::Int && o.arg == ArgKind::Float) ||
                  (given == ArgKind::Float && o.arg == ArgKind::Int) ||
                  (given == ArgKind::Object && o.arg == ArgKind::Component) ||
                  (given == ArgKind::Component && o.arg == ArgKind::Object);
      // The first candidate found is kept, so the most derived one wins. Only kinds are compared
      // here; convertArg can still refuse the value, such as 2.5 for an Int operation.
      if (conv && !convertible) convertible = &o;
      if (o.arg == ArgKind::None && !noArg) noArg = &o;
    }
  }
  if (convertible) return convertible;
  return noArg;
}

bool TypeInfo::hasOp(const std::string& opName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& o : t->ownOps)
      if (o.name == opName) return true;
  return false;
}

const RoutineInfo* TypeInfo::routine(const std::string& routineName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& r : t->ownRoutines)
      if (r.name == routineName) return &r;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::slot(std::type_index type) {
  // Inserts an empty table for a type not seen before. The unique_ptr keeps its address fixed when
  // the map rehashes, so pointers held elsewhere stay valid.
  auto& p = byType_[type];
  if (!p) p = std::make_unique<TypeInfo>();
  return *p;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

const StaticFieldInfo* TypeRegistry::findStatic(const std::string& name) const {
  auto it = statics_.find(name);
  return it == statics_.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // Comes out sorted by name, since byName_ is an ordered map.
  for (auto& [name, info] : byName_) out.push_back(info);
  return out;
}

}  // namespace rw
