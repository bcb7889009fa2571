// The object and component paths of scripted runs:
//   "/Root/Child"  by names from a root of the loaded scenes, first match at each level
//   "Name"         the first object with that name anywhere, active or not
//   "@Type"        the object carrying the first component of that type
//   "PATH:Type"    the first component of that type on the object PATH names
#pragma once

#include <string>

namespace rw {
class Component;
class Engine;
class SceneObject;
}  // namespace rw

namespace rw::app {

struct PathTarget {
  SceneObject* object = nullptr;
  Component* component = nullptr;  // set for the PATH:Type form
  bool namesComponent = false;
  std::string error;  // a malformed path or unknown type; a path to nothing is no error
};

PathTarget resolvePath(Engine& engine, const std::string& path);
// Splits "PATH:Type.Operation"; false when the form is wrong.
bool splitOperation(const std::string& text, std::string& componentPath, std::string& op);

}  // namespace rw::app
