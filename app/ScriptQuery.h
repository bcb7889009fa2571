// What a scripted run's `get` returns for each WHAT (engine, prefs, statics, log, audio,
// ads, gui, ui, tag:NAME, an object path or a component path), and the comparison `expect`
// makes. Names of the read-outs win over objects of the same name.
#pragma once

#include <string>

#include "platform/core/TypeRegistry.h"

namespace rw {
class Component;
class Engine;
class SceneObject;
}  // namespace rw

namespace rw::app {

// The value, or null with `error` set when WHAT cannot be read (bad form, unknown type).
// A path that names nothing reads as null without an error.
Json queryValue(Engine& engine, const std::string& what, std::string& error);

Json objectValue(const SceneObject& object);
Json componentValue(const Component& component);
Json engineValue(Engine& engine);

// Numbers within the tolerance, arrays element by element, objects for the keys of `want`.
bool matches(const Json& got, const Json& want, double tolerance);

}  // namespace rw::app
