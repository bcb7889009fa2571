/*
 * Reads engine state out as JSON for script lines and compares such values. queryValue() picks the
 * reader: it tries the fixed names, then registered probes, then the `tag:` form, and only then
 * takes the text as a path for resolvePath(). matches() stands apart from the reading; it works on
 * two finished values and needs no engine.
 */
#include "app/ScriptQuery.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/ScriptPath.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Probe.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace rw::app {

namespace {

// fmod keeps the sign of its input, so -90 stays -90 and is lifted to 270, while 725 becomes 5.
float degrees360(float a) {
  float r = std::fmod(a, 360.f);
  if (r < 0) r += 360.f;
  // fmod of a value just under 0 can round back up to 360.
  return r >= 360.f ? 0.f : r;
}

Json euler(Quat q) {
  Vec3 e = q.eulerAngles();
  return Json::array({degrees360(e.x), degrees360(e.y), degrees360(e.z)});
}

Json vec3(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// A module that is not part of this build answers with the shape it would have when idle.
Json probeOrEmpty(Engine& engine, const std::string& name) {
  // A registered probe wins; the fixed shapes below serve only names without one. The empty array
  // lets uiValue() append to or loop over a part that is absent.
  if (const ProbeFn* p = findProbe(name)) return (*p)(engine);
  if (name == "ads")
    return Json{{"calls", Json::array()},  {"banner", nullptr},      {"interstitialLoaded", false},
                {"rewardedLoaded", false}, {"startappReady", false}, {"lumoReady", false}};
  return Json::array();
}

// The interface drawn, then the ads drawn over it.
Json uiValue(Engine& engine) {
  Json out = probeOrEmpty(engine, "ui");
  for (auto& ad : probeOrEmpty(engine, "ui:ads")) out.push_back(std::move(ad));
  return out;
}

Json logValue() {
  Json out = Json::array();
  for (const LogEntry& e : LogRecord::instance().takeNew())
    out.push_back({{"level", logLevelName(e.level)}, {"text", e.text}});
  return out;
}

Json staticsValue() {
  Json out = Json::object();
  for (auto& [name, s] : TypeRegistry::global().statics()) out[name] = s.get();
  return out;
}

Json prefsValue(Engine& engine) {
  Json out = Json::object();
  for (auto& [k, v] : engine.prefs().all()) out[k] = v;
  return out;
}

Json tagValue(Engine& engine, const std::string& tag) {
  Json out = Json::array();
  for (SceneObject* o : engine.findAllWithTag(tag)) out.push_back(o->path());
  return out;
}

}  // namespace

Json objectValue(const SceneObject& o) {
  const Transform& t = o.transform();
  Json children = Json::array();
  for (size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* c = o.child(i)) children.push_back(c->name());
  Json components = Json::array();
  for (auto& c : o.components()) components.push_back(c->typeName());
  return Json{{"name", o.name()},
              {"tag", o.tag()},
              {"active", o.activeSelf()},
              {"activeInHierarchy", o.activeInHierarchy()},
              {"position", vec3(t.position())},
              {"rotation", euler(t.rotation())},
              {"localPosition", vec3(t.localPosition())},
              {"localRotation", euler(t.localRotation())},
              {"localScale", vec3(t.localScale())},
              {"children", std::move(children)},
              {"components", std::move(components)}};
}

Json componentValue(const Component& c) {
  Json out = Json::object();
  // A component without type information still answers, with `enabled` alone. `enabled` is written
  // after the fields, so it replaces a field of the same name.
  if (const TypeInfo* type = c.typeInfo())
    for (const FieldInfo* f : type->fields()) out[f->name] = f->get(c);
  out["enabled"] = c.enabled();
  return out;
}

Json engineValue(Engine& engine) {
  const TimeState& t = engine.time();
  return Json{{"sceneIndex", engine.activeSceneIndex()},
              {"sceneName", engine.activeSceneName()},
              {"frame", t.frameCount},
              {"time", t.time},
              {"realtime", t.realtime},
              {"timeScale", t.timeScale},
              {"quit", engine.app().quitRequested()},
              {"openedAddresses", engine.app().openedAddresses()},
              {"cursorLocked", engine.input().cursorLocked()},
              {"cursorVisible", engine.input().cursorVisible()}};
}

Json queryValue(Engine& engine, const std::string& what, std::string& error) {
  if (what == "engine") return engineValue(engine);
  if (what == "prefs") return prefsValue(engine);
  if (what == "statics") return staticsValue();
  if (what == "log") return logValue();
  if (what == "audio" || what == "ads" || what == "gui" || what == "board")
    return probeOrEmpty(engine, what);
  if (what == "ui") return uiValue(engine);
  // Any other read-out a module registered ("simulation").
  if (const ProbeFn* p = findProbe(what)) return (*p)(engine);
  // This test must come before resolvePath(), which would take "tag:Player" for a component of
  // type Player on an object named tag.
  if (what.rfind("tag:", 0) == 0) return tagValue(engine, what.substr(4));
  PathTarget t = resolvePath(engine, what);
  if (!t.error.empty()) {
    error = t.error;
    return nullptr;
  }
  // A component path answers for the component alone: when the object exists but carries no such
  // component, the value is null, not the object.
  if (t.namesComponent) return t.component ? componentValue(*t.component) : Json(nullptr);
  return t.object ? objectValue(*t.object) : Json(nullptr);
}

bool matches(const Json& got, const Json& want, double tolerance) {
  if (want.is_number() && got.is_number())
    return std::fabs(got.get<double>() - want.get<double>()) <= tolerance;
  if (want.is_array()) {
    if (!got.is_array() || got.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
      if (!matches(got[i], want[i], tolerance)) return false;
    return true;
  }
  // Keys that only `got` has are ignored, so {"frame": 60} matches the whole engine value at frame
  // 60, and {} matches any object. Arrays are stricter and must have the same length.
  if (want.is_object()) {
    if (!got.is_object()) return false;
    for (auto it = want.begin(); it != want.end(); ++it) {
      auto g = got.find(it.key());
      if (g == got.end() || !matches(*g, it.value(), tolerance)) return false;
    }
    return true;
  }
  // Text, booleans, null and a number set against something else end here and are compared
  // exactly, without the tolerance.
  return got == want;
}

}  // namespace rw::app
