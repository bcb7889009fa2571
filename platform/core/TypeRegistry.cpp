#include "platform/core/TypeRegistry.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace rw {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "integer";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "boolean";
    case ArgKind::Text: return "text";
    case ArgKind::Vec3: return "vector";
    case ArgKind::Object: return "object";
    case ArgKind::Component: return "component";
  }
  return "none";
}

bool convertArg(const OpArg& in, ArgKind want, std::type_index componentType, OpArg& out) {
  ArgKind have = in.kind();
  if (have == want) {
    if (want == ArgKind::Component) {
      auto* c = std::get<Component*>(in.value);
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
    out = OpArg(c ? &c->object() : static_cast<SceneObject*>(nullptr));
    return true;
  }
  return false;
}

// ---- Codecs ------------------------------------------------------------------

std::string expectNumber(const Json& j) {
  return j.is_number() ? std::string() : std::string("expected a number");
}

std::string expectArray(const Json& j, size_t n) {
  if (!j.is_array() || j.size() != n)
    return "expected an array of " + std::to_string(n) + " numbers";
  for (auto& e : j)
    if (!e.is_number()) return "expected an array of " + std::to_string(n) + " numbers";
  return {};
}

std::string readFloat(const Json& j, float* out) {
  if (auto e = expectNumber(j); !e.empty()) return e;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return "number out of the float range";
  if (out) *out = static_cast<float>(d);
  return {};
}

std::string readFloats(const Json& j, size_t n, float* out) {
  if (auto e = expectArray(j, n); !e.empty()) return e;
  for (size_t i = 0; i < n; ++i)
    if (auto e = readFloat(j[i], out ? out + i : nullptr); !e.empty())
      return "element " + std::to_string(i) + ": " + e;
  return {};
}

std::string objectPath(const SceneObject* o) { return o ? o->path() : std::string(); }

std::string registeredTypeName(std::type_index type) {
  const TypeInfo* t = TypeRegistry::global().find(type);
  return t ? t->name : std::string("component");
}

std::string readPath(const Json& j, std::string& path) {
  if (j.is_string()) {
    path = j.get<std::string>();
    return {};
  }
  if (j.is_object() && j.contains("path") && j["path"].is_string()) {
    path = j["path"].get<std::string>();
    return {};
  }
  return "expected a reference {\"path\": ...} or null";
}

std::string readNamed(const Json& j, const char* key, std::string& name) {
  if (j.is_string()) {
    name = j.get<std::string>();
    return {};
  }
  if (j.is_object() && j.contains(key) && j[key].is_string()) {
    name = j[key].get<std::string>();
    return {};
  }
  return std::string("expected a name or {\"") + key + "\": name}";
}

std::string Codec<int32_t>::read(const Json& j, int32_t* out, RefResolver&) {
  if (!j.is_number()) return "expected an integer";
  double d = j.get<double>();
  if (std::floor(d) != d) return "expected an integer";
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
    return "integer out of the 32-bit range";
  if (out) *out = static_cast<int32_t>(d);
  return {};
}

Json Codec<float>::write(const float& v) {
  // JSON has no NaN or infinity; report them as null rather than writing invalid JSON.
  if (!std::isfinite(v)) return nullptr;
  return static_cast<double>(v);
}

std::string Codec<float>::read(const Json& j, float* out, RefResolver&) {
  return readFloat(j, out);
}

std::string Codec<double>::read(const Json& j, double* out, RefResolver&) {
  if (auto e = expectNumber(j); !e.empty()) return e;
  if (out) *out = j.get<double>();
  return {};
}

std::string Codec<bool>::read(const Json& j, bool* out, RefResolver&) {
  if (!j.is_boolean()) return "expected true or false";
  if (out) *out = j.get<bool>();
  return {};
}

std::string Codec<std::string>::read(const Json& j, std::string* out, RefResolver&) {
  if (!j.is_string()) return "expected a text";
  if (out) *out = j.get<std::string>();
  return {};
}

// Every element of a vector is checked as a float field is.
Json Codec<Vec2>::write(const Vec2& v) { return Json::array({v.x, v.y}); }
std::string Codec<Vec2>::read(const Json& j, Vec2* out, RefResolver&) {
  float v[2];
  if (auto e = readFloats(j, 2, v); !e.empty()) return e;
  if (out) *out = {v[0], v[1]};
  return {};
}

Json Codec<Vec3>::write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
std::string Codec<Vec3>::read(const Json& j, Vec3* out, RefResolver&) {
  float v[3];
  if (auto e = readFloats(j, 3, v); !e.empty()) return e;
  if (out) *out = {v[0], v[1], v[2]};
  return {};
}

Json Codec<Quat>::write(const Quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }
std::string Codec<Quat>::read(const Json& j, Quat* out, RefResolver&) {
  float v[4];
  if (expectArray(j, 3).empty()) {
    if (auto e = readFloats(j, 3, v); !e.empty()) return e;
    if (out) *out = Quat::euler(v[0], v[1], v[2]);
    return {};
  }
  if (auto e = expectArray(j, 4); !e.empty())
    return "expected a quaternion [x, y, z, w] or Euler angles [x, y, z]";
  if (auto e = readFloats(j, 4, v); !e.empty()) return e;
  if (out) *out = Quat{v[0], v[1], v[2], v[3]}.normalized();
  return {};
}

Json Codec<Color>::write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
std::string Codec<Color>::read(const Json& j, Color* out, RefResolver&) {
  float v[4] = {0, 0, 0, 1};
  const size_t n = expectArray(j, 3).empty() ? 3 : 4;
  if (n == 4 && !expectArray(j, 4).empty()) return "expected a colour [r, g, b, a]";
  if (auto e = readFloats(j, n, v); !e.empty()) return e;
  if (out) *out = {v[0], v[1], v[2], v[3]};
  return {};
}

Json Codec<Rect>::write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
std::string Codec<Rect>::read(const Json& j, Rect* out, RefResolver&) {
  float v[4];
  if (auto e = expectArray(j, 4); !e.empty()) return "expected a rectangle [x, y, w, h]";
  if (auto e = readFloats(j, 4, v); !e.empty()) return e;
  if (out) *out = {v[0], v[1], v[2], v[3]};
  return {};
}

std::string Codec<std::shared_ptr<Template>>::read(const Json& j, std::shared_ptr<Template>* out,
                                                   RefResolver& r) {
  if (j.is_null()) {
    if (out) out->reset();
    return {};
  }
  std::string name;
  if (auto e = readNamed(j, "template", name); !e.empty()) return e;
  auto t = r.resolveTemplate(name);
  if (!t) return "no template named \"" + name + "\"";
  if (out) *out = t;
  return {};
}

// ---- Type tables -------------------------------------------------------------------

std::string outOfBounds(const FieldBounds& bounds) {
  char text[96];
  std::snprintf(text, sizeof text, "expected a number from %.10g to %.10g", bounds.min, bounds.max);
  return text;
}

const TypeInfo* TypeInfo::base() const { return TypeRegistry::global().find(baseType); }

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::fields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->ownFields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->ownFields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& opName, ArgKind given) const {
  const OpInfo* convertible = nullptr;
  const OpInfo* noArg = nullptr;
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (auto& o : t->ownOps) {
      if (o.name != opName) continue;
      if (o.arg == given) return &o;
      OpArg probe;
      bool conv = (given == ArgKind::Int && o.arg == ArgKind::Float) ||
                  (given == ArgKind::Float && o.arg == ArgKind::Int) ||
                  (given == ArgKind::Object && o.arg == ArgKind::Component) ||
                  (given == ArgKind::Component && o.arg == ArgKind::Object);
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
  for (auto& [name, info] : byName_) out.push_back(info);
  return out;
}

}  // namespace rw
