// Codecs: C++ field types to and from JSON, for the registry's fields. Numbers, booleans
// and texts as such, vectors and quaternions as arrays, references as {"path": ...}
// objects, assets as {"asset": name}, templates as {"template": name}, unset as null.
// Included by the registry's own sources, the modules' registration files, the scene
// loader and the scripted-run runner; gameplay code does not need it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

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

}  // namespace rw
