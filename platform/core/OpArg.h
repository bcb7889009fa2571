// OpArg: the argument of an operation called by name (none or one of integer, float,
// boolean, text, vector, object or component), as buttons, scheduled calls, messages and
// scripted runs pass it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/Math.h"

namespace rw {

class SceneObject;
class Component;

enum class ArgKind { None, Int, Float, Bool, Text, Vec3, Object, Component };
const char* argKindName(ArgKind kind);

struct OpArg {
  std::variant<std::monostate, int32_t, float, bool, std::string, Vec3, SceneObject*, Component*>
      value;
  OpArg() = default;
  OpArg(int32_t v) : value(v) {}
  OpArg(float v) : value(v) {}
  OpArg(bool v) : value(v) {}
  OpArg(std::string v) : value(std::move(v)) {}
  OpArg(const char* v) : value(std::string(v)) {}
  OpArg(Vec3 v) : value(v) {}
  OpArg(SceneObject* v) : value(v) {}
  OpArg(Component* v) : value(v) {}
  ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
};

}  // namespace rw
