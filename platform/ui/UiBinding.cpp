/*
 * Reads, writes and runs a binding: one operation with a fixed argument on a component of a target
 * object. Reading checks the type and operation names against the TypeRegistry, so a bad name is
 * reported when the file is read and not at the first use. invoke() looks the component up again
 * on every call, because the target or its components may have changed since. A failed read
 * returns a message, while a failed invoke logs one and does nothing.
 */
#include "platform/ui/UiBinding.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiBindingCodec.h"

namespace rw {

// Picks the argument's kind from the JSON value alone, without asking what the operation takes.
// OpArg() means no argument, while nullopt means a value of no supported form.
std::optional<OpArg> bindingArg(const Json& j) {
  if (j.is_null()) return OpArg();
  if (j.is_boolean()) return OpArg(j.get<bool>());
  if (j.is_number()) {
    const double d = j.get<double>();
    // A whole number in the int32 range becomes an Int even when written 2.0, while 2.5 becomes a
    // Float. So does 3000000000, since casting a double outside the range to int32_t is undefined.
    if (std::floor(d) == d && d >= -2147483648.0 && d <= 2147483647.0)
      return OpArg(static_cast<int32_t>(d));
    return OpArg(static_cast<float>(d));
  }
  if (j.is_string()) return OpArg(j.get<std::string>());
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
    return OpArg(Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
  return std::nullopt;
}

void UiBinding::invoke() const {
  SceneObject* o = target.get();
  if (!o) {
    logError("UI binding " + type + "." + op + " has no target object");
    return;
  }
  const TypeInfo* info = TypeRegistry::global().find(type);
  Component* c = info ? o->getComponent(*info) : nullptr;
  if (!c) {
    logError("UI binding " + type + "." + op + ": no " + type + " on " + o->path());
    return;
  }
  o->engine().callOperation(*c, op, arg);
}

namespace {

// The JSON form of an argument a binding can be read with (objects and components, which
// no binding file names, write as none).
Json bindingArgJson(const OpArg& a) {
  // There is no default case, so a compiler can warn here when a kind is added.
  switch (a.kind()) {
    case ArgKind::Int: return std::get<int32_t>(a.value);
    case ArgKind::Float: return std::get<float>(a.value);
    case ArgKind::Bool: return std::get<bool>(a.value);
    case ArgKind::Text: return std::get<std::string>(a.value);
    case ArgKind::Vec3: return Codec<Vec3>::write(std::get<Vec3>(a.value));
    case ArgKind::None:
    case ArgKind::Object:
    case ArgKind::Component: break;
  }
  return nullptr;
}

}  // namespace

Json Codec<UiBinding>::write(const UiBinding& b) {
  return Json{{"target", Codec<Ref<SceneObject>>::write(b.target)},
              {"type", b.type},
              {"op", b.op},
              {"arg", bindingArgJson(b.arg)}};
}

std::string Codec<UiBinding>::read(const Json& j, UiBinding* out, RefResolver& r) {
  if (!j.is_object()) return "expected a binding {\"target\", \"type\", \"op\", \"arg\"}";
  if (!j.contains("target") || j["target"].is_null()) return "binding: expected a target";
  if (!j.contains("type") || !j["type"].is_string()) return "binding: expected a type name";
  if (!j.contains("op") || !j["op"].is_string()) return "binding: expected an operation name";
  const std::string type = j["type"].get<std::string>(), op = j["op"].get<std::string>();
  const TypeInfo* info = TypeRegistry::global().find(type);
  if (!info) return "binding: unknown component type " + type;
  if (!info->hasOp(op)) return "binding: " + type + " has no operation " + op;
  // A missing "arg" is treated as null, which bindingArg turns into no argument.
  const Json argJson = j.contains("arg") ? j["arg"] : Json(nullptr);
  const std::optional<OpArg> arg = bindingArg(argJson);
  if (!arg) return "binding: unsupported argument " + argJson.dump();
  Ref<SceneObject> targetRef;
  // Without an out the caller only wants a check, so the target's codec is given null as well.
  if (auto e = Codec<Ref<SceneObject>>::read(j["target"], out ? &targetRef : nullptr, r);
      !e.empty())
    return "binding target: " + e;
  // Assigned only after every check has passed, so a failed read leaves the caller's binding as it
  // was.
  if (out) *out = UiBinding{targetRef, type, op, *arg};
  return {};
}

}  // namespace rw
