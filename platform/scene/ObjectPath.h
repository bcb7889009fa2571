// Paths to live objects: "/Root/Child/Grandchild" by names from the root objects of the
// loaded scenes (those that survive loads included), the first match at each level.
#pragma once

#include <string>
#include <vector>

namespace rw {
class Engine;
class SceneObject;
}  // namespace rw

namespace rw::scene {

// Splits "/A/B" or "./A/../B" into its names; empty segments are dropped.
std::vector<std::string> splitPath(const std::string& path);
// Null when nothing is there. With persistentOnly, only objects that survive loads count
// (a scene being built may refer to them, but not to the scene it replaces).
SceneObject* findByPath(Engine& engine, const std::string& path, bool persistentOnly = false);

}  // namespace rw::scene
