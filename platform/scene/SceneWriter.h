// SceneWriter: live objects back to the scene file format, with every designer field
// of every component, so an edited or generated scene can be saved and loaded again.
// References are written as absolute paths, which read back to the same objects as long
// as sibling names are distinct (paths take the first match).
#pragma once

#include "platform/core/TypeRegistry.h"

namespace rw {
class Engine;
class SceneObject;
}  // namespace rw

namespace rw::scene {

Json writeObject(const SceneObject& object);
// {"objects": [...]} for the active scene's roots (not those that survive loads).
Json writeScene(const Engine& engine);

}  // namespace rw::scene
