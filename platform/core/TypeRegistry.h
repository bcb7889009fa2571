// The type registry: one table per component type with its fields in declared
// order, its operations by name and its timed operations, plus the static fields
// of gameplay classes. Scene loading, scripted-run get/set/call, UI button
// bindings, operations scheduled by name and messages by name all read it.
//
// Field values cross the registry as JSON: numbers, booleans and texts as such,
// vectors and quaternions as arrays, references as {"path": ...} objects,
// assets as {"asset": name}, templates as {"template": name}, unset as null.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace rw {

using Json = nlohmann::json;

// ---- Operation arguments ----------------------------------------------------

enum class ArgKind { None, Int, Float, Bool, Text, Vec3, Object, Component };
const char* argKindName(ArgKind kind);

struct OpArg {
  std::variant<std::monostate, int32_t, float, bool, std::string, Vec3, SceneObject*, Component*>
      value;
  OpArg() = default;
  OpArg(int32_t v) : value(v) {}
  OpArg(float v) : value(v) {}
  OpArg(bool v) : value(v) {}
  OpArg(std::string v) : value(std::move(v)) {}
  OpArg(const char* v) : value(std::string(v)) {}
  OpArg(Vec3 v) : value(v) {}
  OpArg(SceneObject* v) : value(v) {}
  OpArg(Component* v) : value(v) {}
  ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
};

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

// ---- Codecs: C++ field types <-> JSON ------------------------------------------

template <class T, class = void>
struct Codec;

std::string expectNumber(const Json& j);
std::string expectArray(const Json& j, size_t n);
// A number as a 32-bit float. Empty on success, else why not: not a number, or beyond the
// float range, where it would become an infinity and then a NaN in whatever it moves.
std::string readFloat(const Json& j, float* out);
// An array of `n` numbers, each read as readFloat does, into out[0..n).
std::string readFloats(const Json& j, size_t n, float* out);
std::string objectPath(const SceneObject* o);
std::string registeredTypeName(std::type_index type);

template <>
struct Codec<int32_t> {
  static Json write(const int32_t& v) { return v; }
  static std::string read(const Json& j, int32_t* out, RefResolver&);
};
template <>
struct Codec<float> {
  static Json write(const float& v);
  static std::string read(const Json& j, float* out, RefResolver&);
};
template <>
struct Codec<double> {
  static Json write(const double& v) { return v; }
  static std::string read(const Json& j, double* out, RefResolver&);
};
template <>
struct Codec<bool> {
  static Json write(const bool& v) { return v; }
  static std::string read(const Json& j, bool* out, RefResolver&);
};
template <>
struct Codec<std::string> {
  static Json write(const std::string& v) { return v; }
  static std::string read(const Json& j, std::string* out, RefResolver&);
};
template <>
struct Codec<Vec2> {
  static Json write(const Vec2& v);
  static std::string read(const Json& j, Vec2* out, RefResolver&);
};
template <>
struct Codec<Vec3> {
  static Json write(const Vec3& v);
  static std::string read(const Json& j, Vec3* out, RefResolver&);
};
template <>
struct Codec<Quat> {
  static Json write(const Quat& v);
  // Accepts [x, y, z, w] or Euler degrees [ex, ey, ez].
  static std::string read(const Json& j, Quat* out, RefResolver&);
};
template <>
struct Codec<Color> {
  static Json write(const Color& v);
  static std::string read(const Json& j, Color* out, RefResolver&);
};
template <>
struct Codec<Rect> {
  static Json write(const Rect& v);
  static std::string read(const Json& j, Rect* out, RefResolver&);
};

// Enumerations are 32-bit integers.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Json write(const E& v) { return static_cast<int32_t>(v); }
  static std::string read(const Json& j, E* out, RefResolver& r) {
    int32_t i = 0;
    auto err = Codec<int32_t>::read(j, out ? &i : nullptr, r);
    if (err.empty() && out) *out = static_cast<E>(i);
    return err;
  }
};

std::string readPath(const Json& j, std::string& path);
// A name given as a text or as {key: name} (key "asset" or "template").
std::string readNamed(const Json& j, const char* key, std::string& name);

template <>
struct Codec<Ref<SceneObject>> {
  static Json write(const Ref<SceneObject>& v) {
    return v ? Json{{"path", objectPath(v.get())}} : Json(nullptr);
  }
  static std::string read(const Json& j, Ref<SceneObject>* out, RefResolver& r) {
    if (j.is_null()) {
      if (out) out->reset();
      return {};
    }
    std::string path;
    if (auto e = readPath(j, path); !e.empty()) return e;
    if (!out) return r.checkObject(path);
    SceneObject* o = r.resolveObject(path);
    if (!o) return "no object at path " + path;
    *out = o;
    return {};
  }
};

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static Json write(const Ref<C>& v) {
    if (!v) return nullptr;
    return Json{{"path", objectPath(&v->object())}, {"type", v->typeName()}};
  }
  static std::string read(const Json& j, Ref<C>* out, RefResolver& r) {
    if (j.is_null()) {
      if (out) out->reset();
      return {};
    }
    std::string path;
    if (auto e = readPath(j, path); !e.empty()) return e;
    std::type_index t(typeid(C));
    if (!out) return r.checkComponent(path, t);
    auto* c = dynamic_cast<C*>(r.resolveComponent(path, t));
    if (!c) return "no " + registeredTypeName(t) + " at path " + path;
    *out = c;
    return {};
  }
};

template <class A>
struct Codec<std::shared_ptr<A>,
             std::enable_if_t<std::is_base_of_v<Asset, A> && !std::is_base_of_v<Template, A>>> {
  static Json write(const std::shared_ptr<A>& v) {
    return v ? Json{{"asset", v->name()}} : Json(nullptr);
  }
  static std::string read(const Json& j, std::shared_ptr<A>* out, RefResolver& r) {
    if (j.is_null()) {
      if (out) out->reset();
      return {};
    }
    std::string name;
    if (auto e = readNamed(j, "asset", name); !e.empty()) return e;
    std::type_index kind(typeid(A));
    auto a = std::dynamic_pointer_cast<A>(r.resolveAsset(kind, name));
    if (!a) return "no " + AssetLibrary::kindName(kind) + " named \"" + name + "\"";
    if (out) *out = a;
    return {};
  }
};

template <>
struct Codec<std::shared_ptr<Template>> {
  static Json write(const std::shared_ptr<Template>& v) {
    return v ? Json{{"template", v->name()}} : Json(nullptr);
  }
  static std::string read(const Json& j, std::shared_ptr<Template>* out, RefResolver& r);
};

template <class T>
struct Codec<std::vector<T>> {
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<T>::write(e));
    return a;
  }
  static std::string read(const Json& j, std::vector<T>* out, RefResolver& r) {
    if (!j.is_array()) return "expected an array";
    std::vector<T> tmp;
    if (out) tmp.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto err = Codec<T>::read(j[i], out ? &tmp[i] : nullptr, r);
      if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
    }
    if (out) *out = std::move(tmp);
    return {};
  }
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
  const FieldInfo* field(const std::string& name) const;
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

// Compile-time hook detection: a hook counts as overridden when the type (or a
// registered ancestor below Behaviour) declares it.
template <class Sig>
using BehaviourMember = Sig Behaviour::*;
#define RW_HOOK_DECLARED(T, fn, sig) (!std::is_same_v<decltype(&T::fn), BehaviourMember<sig>>)

template <class T>
HookMask detectHooks() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    HookMask m = 0;
    if (RW_HOOK_DECLARED(T, onCreate, void())) m |= hookBit(Hook::Create);
    if (RW_HOOK_DECLARED(T, onStart, void())) m |= hookBit(Hook::Start);
    if (RW_HOOK_DECLARED(T, onFrame, void())) m |= hookBit(Hook::Frame);
    if (RW_HOOK_DECLARED(T, onLateFrame, void())) m |= hookBit(Hook::LateFrame);
    if (RW_HOOK_DECLARED(T, onPhysicsStep, void())) m |= hookBit(Hook::PhysicsStep);
    if (RW_HOOK_DECLARED(T, onGui, void())) m |= hookBit(Hook::Gui);
    if (RW_HOOK_DECLARED(T, onCollisionBegin, void(const Collision&)))
      m |= hookBit(Hook::CollisionBegin);
    if (RW_HOOK_DECLARED(T, onCollisionStay, void(const Collision&)))
      m |= hookBit(Hook::CollisionStay);
    if (RW_HOOK_DECLARED(T, onTriggerBegin, void(Collider&))) m |= hookBit(Hook::TriggerBegin);
    if (RW_HOOK_DECLARED(T, onTriggerStay, void(Collider&))) m |= hookBit(Hook::TriggerStay);
    if (RW_HOOK_DECLARED(T, onTriggerEnd, void(Collider&))) m |= hookBit(Hook::TriggerEnd);
    return m;
  }
}

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int32_t> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int32_t get(const OpArg& a) { return std::get<int32_t>(a.value); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const OpArg& a) { return std::get<float>(a.value); }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const OpArg& a) { return std::get<bool>(a.value); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static const std::string& get(const OpArg& a) { return std::get<std::string>(a.value); }
};
template <>
struct ArgTraits<Vec3> {
  static constexpr ArgKind kind = ArgKind::Vec3;
  static Vec3 get(const OpArg& a) { return std::get<Vec3>(a.value); }
};
template <>
struct ArgTraits<SceneObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static SceneObject* get(const OpArg& a) { return std::get<SceneObject*>(a.value); }
};

// A member named once, for a type's description: RW_MEMBER(speed) carries the name "speed"
// and a way to the member `speed` of whichever type is being described, so a field's or an
// operation's name and its member cannot drift apart. Overloaded operations name their
// member by hand (the overload has to be chosen with a cast).
template <class Pick>
struct NamedMember {
  const char* name;
  Pick pick;  // pick(static_cast<T*>(nullptr)) gives &T::member; nothing is dereferenced
};
template <class Pick>
NamedMember(const char*, Pick) -> NamedMember<Pick>;
// clang-format off
#define RW_MEMBER(member) \
  ::rw::NamedMember{#member, [](auto* self) { return &std::remove_pointer_t<decltype(self)>::member; }}
// clang-format on

template <class T>
class TypeBuilder {
  // A member of a base of T, seen as a member of T.
  template <class M, class C>
  static M T::*asOwn(M C::*member) {
    return member;
  }

 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class Pick>
  TypeBuilder& field(NamedMember<Pick> m, FieldRole role = FieldRole::Designer) {
    return field(m.name, asOwn(m.pick(static_cast<T*>(nullptr))), role);
  }
  template <class Pick>
  TypeBuilder& field(NamedMember<Pick> m, FieldBounds bounds) {
    return field(m.name, asOwn(m.pick(static_cast<T*>(nullptr))), bounds);
  }
  template <class Pick>
  TypeBuilder& runtime(NamedMember<Pick> m) {
    return field(m, FieldRole::Runtime);
  }
  template <class Pick>
  TypeBuilder& op(NamedMember<Pick> m) {
    return op(m.name, asOwn(m.pick(static_cast<T*>(nullptr))));
  }
  template <class Pick>
  TypeBuilder& routine(NamedMember<Pick> m) {
    return routine(m.name, asOwn(m.pick(static_cast<T*>(nullptr))));
  }

  template <class F>
  TypeBuilder& field(const std::string& name, F T::*member, FieldRole role = FieldRole::Designer) {
    FieldInfo f;
    f.name = name;
    f.role = role;
    f.get = [member](const Component& c) {
      return Codec<F>::write(static_cast<const T&>(c).*member);
    };
    f.set = [member](Component* c, const Json& j, RefResolver& r) {
      return Codec<F>::read(j, c ? &(static_cast<T*>(c)->*member) : nullptr, r);
    };
    info_.ownFields.push_back(std::move(f));
    return *this;
  }
  template <class F>
  TypeBuilder& runtime(const std::string& name, F T::*member) {
    return field(name, member, FieldRole::Runtime);
  }
  // A designer field whose value must lie within `bounds`.
  template <class F>
  TypeBuilder& field(const std::string& name, F T::*member, FieldBounds bounds) {
    static_assert(std::is_arithmetic_v<F>, "bounds are for numeric fields");
    field(name, member);
    info_.ownFields.back().set = [member, bounds](Component* c, const Json& j, RefResolver& r) {
      F v{};
      if (auto err = Codec<F>::read(j, &v, r); !err.empty()) return err;
      if (!(v >= bounds.min && v <= bounds.max)) return outOfBounds(bounds);
      if (c) static_cast<T*>(c)->*member = v;
      return std::string();
    };
    return *this;
  }

  // A field served by accessor functions rather than a member.
  template <class F>
  TypeBuilder& property(const std::string& name, F (T::*getter)() const, void (T::*setter)(F),
                        FieldRole role = FieldRole::Designer) {
    FieldInfo f;
    f.name = name;
    f.role = role;
    f.get = [getter](const Component& c) {
      return Codec<F>::write((static_cast<const T&>(c).*getter)());
    };
    f.set = [setter](Component* c, const Json& j, RefResolver& r) {
      F v{};
      auto err = Codec<F>::read(j, c ? &v : nullptr, r);
      if (err.empty() && c) (static_cast<T*>(c)->*setter)(v);
      return err;
    };
    info_.ownFields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& op(const std::string& name, void (T::*fn)()) {
    info_.ownOps.push_back({name, ArgKind::None, std::type_index(typeid(void)),
                            [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& op(const std::string& name, void (T::*fn)(A)) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_pointer_v<Plain> && !std::is_same_v<Plain, SceneObject*>) {
      using C = std::remove_pointer_t<Plain>;
      static_assert(std::is_base_of_v<Component, C>);
      info_.ownOps.push_back({name, ArgKind::Component, std::type_index(typeid(C)),
                              [fn](Component& c, const OpArg& a) {
                                auto* p = dynamic_cast<C*>(std::get<Component*>(a.value));
                                (static_cast<T&>(c).*fn)(p);
                              }});
    } else {
      info_.ownOps.push_back({name, ArgTraits<Plain>::kind, std::type_index(typeid(void)),
                              [fn](Component& c, const OpArg& a) {
                                (static_cast<T&>(c).*fn)(ArgTraits<Plain>::get(a));
                              }});
    }
    return *this;
  }
  TypeBuilder& routine(const std::string& name, Routine (T::*fn)()) {
    info_.ownRoutines.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& global();

  // Registers T under `name`. A type registers once: a second call for it (a module's
  // registration run again by another test or program path) keeps the first table.
  template <class T, class Base>
  TypeInfo& add(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe) {
    static_assert(std::is_base_of_v<Base, T>);
    TypeInfo& info = slot(std::type_index(typeid(T)));
    if (!info.name.empty()) return info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.baseType = std::type_index(typeid(Base));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info.hooks = detectHooks<T>();
    info.isBehaviour = std::is_base_of_v<Behaviour, T>;
    TypeBuilder<T> b(info);
    if (describe) describe(b);
    byName_[name] = &info;
    return info;
  }

  template <class F>
  void addStatic(const std::string& qualifiedName, F* variable) {
    StaticFieldInfo s;
    s.name = qualifiedName;
    s.get = [variable] { return Codec<F>::write(*variable); };
    s.set = [variable](const Json& j, RefResolver& r) { return Codec<F>::read(j, variable, r); };
    statics_[qualifiedName] = std::move(s);
  }

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  const std::map<std::string, StaticFieldInfo>& statics() const { return statics_; }
  const StaticFieldInfo* findStatic(const std::string& name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& slot(std::type_index type);
  std::map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  std::map<std::string, TypeInfo*> byName_;
  std::map<std::string, StaticFieldInfo> statics_;
};

// Registers a type under its own name, from its module's registration function:
//   RW_REGISTER_TYPE(HurdleCont, Behaviour, [](TypeBuilder<HurdleCont>& t) { t.field(...); });
#define RW_REGISTER_TYPE(T, Base, describe) ::rw::TypeRegistry::global().add<T, Base>(#T, describe)

}  // namespace rw
