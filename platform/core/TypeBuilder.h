// TypeBuilder: how a module describes its component types to the registry, from its
// registration function (<Module>Module.cpp): fields, runtime fields, accessor
// properties, operations and timed operations, each named once with RW_MEMBER.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeCodecs.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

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
// The same member under a name of its own: RW_MEMBER_AS("neddleIndex", needleIndex) is the
// member `needleIndex`, known to scene files, scripted runs, bindings and messages as
// "neddleIndex". For names the files fixed that say the wrong thing (a misspelling, an
// abbreviation, a list called Sounds that holds pictures): the files keep their name, and
// the code calls the member what it is.
#define RW_MEMBER_AS(name, member) \
  ::rw::NamedMember { name, RW_MEMBER(member).pick }

// The numbers a bounded field holds, each checked against its bounds.
template <class F>
auto boundedParts(const F& v) {
  if constexpr (std::is_arithmetic_v<F>) {
    return std::array<double, 1>{static_cast<double>(v)};
  } else if constexpr (std::is_same_v<F, Vec2>) {
    return std::array<double, 2>{v.x, v.y};
  } else if constexpr (std::is_same_v<F, Vec3>) {
    return std::array<double, 3>{v.x, v.y, v.z};
  } else {
    static_assert(std::is_same_v<F, Color>, "bounds are for numbers, vectors and colours");
    return std::array<double, 4>{v.r, v.g, v.b, v.a};
  }
}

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
  // A designer field whose value must lie within `bounds`: a number, or each number of a
  // vector or a colour.
  template <class F>
  TypeBuilder& field(const std::string& name, F T::*member, FieldBounds bounds) {
    field(name, member);
    info_.ownFields.back().set = [member, bounds](Component* c, const Json& j, RefResolver& r) {
      F v{};
      if (auto err = Codec<F>::read(j, &v, r); !err.empty()) return err;
      const auto parts = boundedParts(v);
      for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] >= bounds.min && parts[i] <= bounds.max) continue;
        if constexpr (std::is_arithmetic_v<F>) return outOfBounds(bounds);
        return "element " + std::to_string(i) + ": " + outOfBounds(bounds);
      }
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

template <class T, class Base>
TypeInfo& TypeRegistry::add(const std::string& name,
                            const std::function<void(TypeBuilder<T>&)>& describe) {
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
  ++generation_;
  return info;
}

template <class F>
void TypeRegistry::addStatic(const std::string& qualifiedName, F* variable) {
  StaticFieldInfo s;
  s.name = qualifiedName;
  s.get = [variable] { return Codec<F>::write(*variable); };
  s.set = [variable](const Json& j, RefResolver& r) { return Codec<F>::read(j, variable, r); };
  statics_[qualifiedName] = std::move(s);
}

// Registers a type under its own name, from its module's registration function:
//   RW_REGISTER_TYPE(HurdleCont, Behaviour, [](TypeBuilder<HurdleCont>& t) { t.field(...); });
#define RW_REGISTER_TYPE(T, Base, describe) ::rw::TypeRegistry::global().add<T, Base>(#T, describe)
// Registers a type under a name of its own, as RW_MEMBER_AS does for a member: the class
// RocketLauncher is the scenes' "rocketLauncher".
//   RW_REGISTER_TYPE_AS("rocketLauncher", RocketLauncher, Behaviour, [](auto& t) { ... });
#define RW_REGISTER_TYPE_AS(name, T, Base, describe) \
  ::rw::TypeRegistry::global().add<T, Base>(name, describe)

}  // namespace rw
