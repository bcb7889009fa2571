// The type registry: one table per component type with its fields in declared
// order, its operations by name and its timed operations, plus the static fields
// of gameplay classes. Scene loading, scripted-run get/set/call, UI button
// bindings, operations scheduled by name and messages by name all read it.
//
// This header is the reflection interface: types, fields, operations and lookups. Field
// values cross it as JSON (declared here, not defined): their codecs are in TypeCodecs.h,
// and describing a type (TypeBuilder, RW_REGISTER_TYPE) is in TypeBuilder.h, which only
// the modules' registration files include.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/OpArg.h"

namespace rw {

using Json = nlohmann::json;

class Asset;
class Routine;
class Template;

// Converts an argument to the kind an operation takes; false when it cannot.
bool convertArg(const OpArg& in, ArgKind want, std::type_index componentType, OpArg& out);

// ---- Reference resolution ---------------------------------------------------

// Turns the path and name forms of field values into live targets. With a null
// output pointer a codec only checks that the target exists (the validation pass
// of a scene load, before anything is built).
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // Empty string: found. Otherwise a reason ("no object at path /A/B").
  virtual std::string checkObject(const std::string& path) = 0;
  virtual SceneObject* resolveObject(const std::string& path) = 0;
  virtual std::string checkComponent(const std::string& path, std::type_index type) = 0;
  virtual Component* resolveComponent(const std::string& path, std::type_index type) = 0;
  virtual std::shared_ptr<Asset> resolveAsset(std::type_index kind, const std::string& name) = 0;
  virtual std::shared_ptr<Template> resolveTemplate(const std::string& name) = 0;
};

// ---- Type tables ----------------------------------------------------------------

enum class FieldRole { Designer, Runtime };

// The range a numeric field's value must lie in, ends included. A value outside it is
// refused as a value of the wrong type is, in scene files and in scripted runs alike.
struct FieldBounds {
  double min;
  double max;
};
// "expected a number from MIN to MAX", for the refusal.
std::string outOfBounds(const FieldBounds& bounds);

struct FieldInfo {
  std::string name;
  FieldRole role = FieldRole::Designer;
  std::function<Json(const Component&)> get;
  // Returns an error text, or empty on success. A null component only validates.
  std::function<std::string(Component*, const Json&, RefResolver&)> set;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::type_index componentArg = std::type_index(typeid(void));
  std::function<void(Component&, const OpArg&)> call;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&)> start;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::type_index baseType = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::vector<FieldInfo> ownFields;
  std::vector<OpInfo> ownOps;
  std::vector<RoutineInfo> ownRoutines;
  HookMask hooks = 0;
  bool isBehaviour = false;

  const TypeInfo* base() const;
  bool isA(const TypeInfo& other) const;
  // Base fields first, then this type's, each in declared order.
  std::vector<const FieldInfo*> fields() const;
  // By name, this type's and its bases' (a type's own field hides a base's of the same name),
  // from a table made on first use and again only after more types have registered.
  const FieldInfo* field(const std::string& name) const;

 private:
  mutable const TypeInfo* base_ = nullptr;
  mutable uint64_t baseFoundAt_ = 0;  // the registry's generation base_ was looked up at
  mutable std::unordered_map<std::string, const FieldInfo*> fieldsByName_;
  mutable uint64_t fieldsIndexedAt_ = 0;  // the registry's generation the table was made at

 public:
  // Exact argument kind first, then one the argument converts to, then the same name
  // without an argument. Searches base types too.
  const OpInfo* op(const std::string& name, ArgKind given) const;
  bool hasOp(const std::string& name) const;
  const RoutineInfo* routine(const std::string& name) const;
};

struct StaticFieldInfo {
  std::string name;  // "Class.field"
  std::function<Json()> get;
  std::function<std::string(const Json&, RefResolver&)> set;
};

// The registered name of a type, "component" when it is not registered.
std::string registeredTypeName(std::type_index type);

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& global();

  // Registers T under `name` with its base, its hooks and what `describe` adds (TypeBuilder.h).
  // A type registers once: a second call for it (a module's registration run again by
  // another test or program path) keeps the first table.
  template <class T, class Base>
  TypeInfo& add(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe);
  // A static field of a game class, "Class.field", read and written through its codec.
  template <class F>
  void addStatic(const std::string& qualifiedName, F* variable);

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  const std::map<std::string, StaticFieldInfo>& statics() const { return statics_; }
  const StaticFieldInfo* findStatic(const std::string& name) const;
  std::vector<const TypeInfo*> all() const;
  // Counts the types registered; tables made from the registry are good while it stands.
  uint64_t generation() const { return generation_; }

 private:
  TypeInfo& slot(std::type_index type);
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  std::map<std::string, TypeInfo*> byName_;
  std::map<std::string, StaticFieldInfo> statics_;
  uint64_t generation_ = 1;
};

}  // namespace rw
