// SceneEntry: a scene the engine can load, by build index or name.
#pragma once

#include <functional>
#include <string>

namespace rw {

class Engine;

// prepare() validates everything and returns the builder, or nothing with the reason in
// `error`; the old scene stays when it fails.
struct SceneEntry {
  int buildIndex = -1;
  std::string name;
  std::function<std::function<void(Engine&)>(std::string& error)> prepare;
};

}  // namespace rw
