/*
 * Builds nested JSON for named objects and turns it into indented text. An object starts with only
 * a name; components, children and a placement are added to it in place, and the two lists come
 * into being on first use. Coordinates and colours are rounded on the way in, while write prints
 * the numbers it is given.
 */
#include "Builders.h"

#include <algorithm>
#include <cmath>

namespace coursegen {

// Keeps three decimals: 1.23456 becomes 1.235, and -0.0004 rounds to negative zero, which the
// comparison turns into plain 0.
double round3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}
Json vec(Vec3 v) { return Json::array({round3(v.x), round3(v.y), round3(v.z)}); }
Json vec2(float x, float y) { return Json::array({round3(x), round3(y)}); }
Json color(float r, float g, float b, float a) {
  return Json::array({round3(r), round3(g), round3(b), round3(a)});
}
Json path(const std::string& p) { return Json{{"path", p}}; }
Json templ(const std::string& name) { return Json{{"template", name}}; }
Json asset(const std::string& name) { return Json{{"asset", name}}; }

Json object(const std::string& name) { return Json{{"name", name}}; }
Json& components(Json& o) {
  if (!o.contains("components")) o["components"] = Json::array();
  return o["components"];
}
Json& children(Json& o) {
  if (!o.contains("children")) o["children"] = Json::array();
  return o["children"];
}
void add(Json& o, const std::string& type, Json fields) {
  Json c{{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  components(o).push_back(std::move(c));
}
// The reference points into the parent's array, so adding another child to the same parent can
// invalidate it; finish with one child before adding the next.
Json& child(Json& parent, Json o) {
  children(parent).push_back(std::move(o));
  return children(parent).back();
}
// A zero heading writes no rotation and leaves one already set as it was.
void place(Json& o, Vec3 position, float heading) {
  o["position"] = vec(position);
  if (heading != 0) o["rotation"] = vec({0, heading, 0});
}

Json assets(const std::string& prefix, int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(asset(prefix + std::to_string(i)));
  return list;
}

Json meshRenderer(const std::string& mesh, const std::string& material) {
  return Json{{"mesh", asset(mesh)}, {"sharedMaterial", asset(material)}};
}

Json look(const std::string& name, const std::string& mesh, const std::string& material) {
  Json o = object(name);
  add(o, "MeshRenderer", meshRenderer(mesh, material));
  return o;
}

void write(const Json& j, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent) * 2, ' ');
  const std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
  // Number arrays such as vectors stay on one line; an empty array passes this test too and prints
  // as [].
  if (j.is_array() &&
      std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
    out += j.dump(-1, ' ', false);
    return;
  }
  if (j.is_array() || j.is_object()) {
    const bool obj = j.is_object();
    if (j.empty()) {
      out += obj ? "{}" : "[]";
      return;
    }
    out += obj ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += inner;
      // Dumping the key as a JSON string quotes and escapes it.
      if (obj) out += Json(it.key()).dump() + ": ";
      write(it.value(), indent + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + (obj ? "}" : "]");
    return;
  }
  out += j.dump();
}

}  // namespace coursegen
