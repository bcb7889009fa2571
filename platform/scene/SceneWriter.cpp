/*
 * Turns live objects into the JSON of a scene file. writeScene picks the roots, and writeObject
 * recurses through each one, nesting every child inside its parent. Tag, active and enabled are
 * written only when they differ from the defaults in NodeSpec and ComponentSpec, while position,
 * rotation and scale are always written.
 */
#include "platform/scene/SceneWriter.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rw::scene {

namespace {
Json vec3(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

Json writeObject(const SceneObject& object) {
  Json j = Json::object();
  j["name"] = object.name();
  if (object.tag() != "Untagged") j["tag"] = object.tag();
  if (!object.activeSelf()) j["active"] = false;
  const Transform& t = object.transform();
  j["position"] = vec3(t.localPosition());
  j["rotation"] = vec3(t.localEulerAngles());
  j["scale"] = vec3(t.localScale());
  Json components = Json::array();
  for (auto& c : object.components()) {
    const TypeInfo* type = c->typeInfo();
    // The transform is already written as position, rotation and scale, and a component without
    // type info has no name to be saved under.
    if (!type || c.get() == &t) continue;
    Json comp{{"type", type->name}};
    if (!c->enabled()) comp["enabled"] = false;
    Json fields = Json::object();
    for (const FieldInfo* f : type->fields())
      if (f->role == FieldRole::Designer) fields[f->name] = f->get(*c);
    if (!fields.empty()) comp["fields"] = std::move(fields);
    components.push_back(std::move(comp));
  }
  if (!components.empty()) j["components"] = std::move(components);
  Json children = Json::array();
  for (size_t i = 0; i < object.childCount(); ++i)
    if (const SceneObject* ch = object.child(i)) children.push_back(writeObject(*ch));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

Json writeScene(const Engine& engine) {
  Json objects = Json::array();
  // A root being destroyed is skipped too, so that loading the saved file does not bring it back.
  for (const SceneObject* r : engine.roots())
    if (!r->persistent() && !r->destroying()) objects.push_back(writeObject(*r));
  return Json{{"objects", std::move(objects)}};
}

}  // namespace rw::scene
