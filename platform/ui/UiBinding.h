// UiBinding: a call bound in the scene: an operation of a component on a target
// object, with an optional argument. JSON: {"target": {"path": "/Canvas/Menu"},
// "type": "MenuManager", "op": "LevelSelection", "arg": 4}. The argument converts as
// number -> integer when whole, else float; boolean; text; [x, y, z] -> vector;
// null or absent -> none; it is converted when the binding is read, so a binding holds the
// operation's argument itself (UiBindingCodec.h reads and writes the JSON form).
#pragma once

#include <string>

#include "platform/core/OpArg.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

struct UiBinding {
  Ref<SceneObject> target;
  std::string type;
  std::string op;
  OpArg arg;  // none when the binding passes no argument
  // Calls the operation; logs an error when target, component or operation is missing.
  void invoke() const;
};

}  // namespace rw
