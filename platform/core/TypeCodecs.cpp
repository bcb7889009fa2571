/*
 * Converts component field values to and from JSON, checking what it reads. A reader returns an
 * empty string on success and otherwise a message for the user. The codecs' output pointer may be
 * null, which runs the same checks without storing anything; TypeBuilder's setters pass null when
 * they have no component. Vector-like codecs read into a local array through readFloats and assign
 * only once the whole value has passed, so a failed read leaves the target as it was.
 */
#include "platform/core/TypeCodecs.h"

#include <cmath>
#include <limits>

namespace rw {

std::string expectNumber(const Json& j) {
  return j.is_number() ? std::string() : std::string("expected a number");
}

// Also serves as a silent shape test: callers that accept several lengths look only at whether the
// result is empty.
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
  // The range test must come before the cast, since converting a double beyond the float range is
  // undefined. 1e39 is refused, while 1e-50 passes and becomes 0.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return "number out of the float range";
  if (out) *out = static_cast<float>(d);
  return {};
}

// Elements are stored as they pass, so a failure at index 2 leaves 0 and 1 already written.
// Callers therefore hand in a scratch array, not the live field.
std::string readFloats(const Json& j, size_t n, float* out) {
  if (auto e = expectArray(j, n); !e.empty()) return e;
  for (size_t i = 0; i < n; ++i)
    if (auto e = readFloat(j[i], out ? out + i : nullptr); !e.empty())
      return "element " + std::to_string(i) + ": " + e;
  return {};
}

std::string objectPath(const SceneObject* o) { return o ? o->path() : std::string(); }

// Takes a bare string or an object with a "path" text. Null is refused here, so a caller that
// allows it has to test for it first.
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
  // Judged by value, not by spelling: 3.0 is accepted as 3, and 3.5 is refused. A double holds
  // every 32-bit integer exactly, so the detour loses nothing.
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
  // Length picks the meaning: three numbers are Euler angles, four are the quaternion itself.
  if (expectArray(j, 3).empty()) {
    if (auto e = readFloats(j, 3, v); !e.empty()) return e;
    if (out) *out = Quat::euler(v[0], v[1], v[2]);
    return {};
  }
  if (auto e = expectArray(j, 4); !e.empty())
    return "expected a quaternion [x, y, z, w] or Euler angles [x, y, z]";
  if (auto e = readFloats(j, 4, v); !e.empty()) return e;
  // Hand-written components need not have unit length: [0, 0, 0, 2] is stored as [0, 0, 0, 1].
  if (out) *out = Quat{v[0], v[1], v[2], v[3]}.normalized();
  return {};
}

Json Codec<Color>::write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
std::string Codec<Color>::read(const Json& j, Color* out, RefResolver&) {
  // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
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
  // Checked ahead of readFloats so that a wrong shape gets a message naming the layout; after it,
  // readFloats can fail only on range.
  if (auto e = expectArray(j, 4); !e.empty()) return "expected a rectangle [x, y, w, h]";
  if (auto e = readFloats(j, 4, v); !e.empty()) return e;
  if (out) *out = {v[0], v[1], v[2], v[3]};
  return {};
}

std::string Codec<std::shared_ptr<Template>>::read(const Json& j, std::shared_ptr<Template>* out,
                                                   RefResolver& r) {
  // Null is a valid value that clears the reference.
  if (j.is_null()) {
    if (out) out->reset();
    return {};
  }
  std::string name;
  if (auto e = readNamed(j, "template", name); !e.empty()) return e;
  // Looked up even when nothing is to be stored, so a check-only read also reports unknown names.
  auto t = r.resolveTemplate(name);
  if (!t) return "no template named \"" + name + "\"";
  if (out) *out = t;
  return {};
}

}  // namespace rw
