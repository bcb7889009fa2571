// UiBinding: a call bound in the scene: an operation of a component on a target
// object, with an optional argument. JSON: {"target": {"path": "/Canvas/Menu"},
// "type": "MenuManager", "op": "LevelSelection", "arg": 4}. The argument converts as
// number -> integer when whole, else float; boolean; text; [x, y, z] -> vector;
// null or absent -> none.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/OpArg.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

struct UiBinding {
  Ref<SceneObject> target;
  std::string type;
  std::string op;
  nlohmann::json arg;  // null for none
  // Calls the operation; logs an error when target, component or operation is missing.
  void invoke() const;
};

// The operation argument a binding's JSON argument stands for (none for null); nullopt
// when the JSON has no argument form.
std::optional<OpArg> bindingArg(const nlohmann::json& j);

}  // namespace rw
