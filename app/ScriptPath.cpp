/*
 * Turns the text paths of script lines into live objects and components. resolvePath() cuts off a
 * trailing type name, if there is one, and leaves the rest to findObject(). A bad path sets the
 * `error` text, while a path that names nothing just leaves a null pointer.
 */
#include "app/ScriptPath.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/ObjectPath.h"

namespace rw::app {

namespace {

SceneObject* findObject(Engine& engine, const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "an empty path";
    return nullptr;
  }
  if (path[0] == '/') return scene::findByPath(engine, path);
  if (path[0] == '@') {
    const TypeInfo* type = TypeRegistry::global().find(path.substr(1));
    if (!type) {
      error = "no component type \"" + path.substr(1) + "\"";
      return nullptr;
    }
    Component* c = engine.findComponent(*type, true);
    return c ? &c->object() : nullptr;
  }
  return engine.findObject(path);
}

}  // namespace

PathTarget resolvePath(Engine& engine, const std::string& path) {
  PathTarget t;
  const size_t colon = path.rfind(':');
  if (colon == std::string::npos) {
    t.object = findObject(engine, path, t.error);
    return t;
  }
  t.namesComponent = true;
  const std::string typeName = path.substr(colon + 1);
  const TypeInfo* type = TypeRegistry::global().find(typeName);
  // The type is looked up before the object, so an unknown type is an error even when the object
  // does not exist either.
  if (!type) {
    t.error = "no component type \"" + typeName + "\"";
    return t;
  }
  t.object = findObject(engine, path.substr(0, colon), t.error);
  if (t.object) t.component = t.object->getComponent(*type);
  return t;
}

bool splitOperation(const std::string& text, std::string& componentPath, std::string& op) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  // Searching on from the last colon lets object names hold dots: "/Boat.2:HurdleCont.Go" splits
  // into "/Boat.2:HurdleCont" and "Go".
  const size_t dot = text.find('.', colon);
  if (dot == std::string::npos || dot + 1 >= text.size()) return false;
  componentPath = text.substr(0, dot);
  op = text.substr(dot + 1);
  return true;
}

}  // namespace rw::app
