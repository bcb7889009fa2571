/*
 * Turns slash-separated paths into names and walks the live object tree by them, one level per
 * name, passing over objects that are being destroyed.
 */
#include "platform/scene/ObjectPath.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace rw::scene {

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) out.push_back(path.substr(start, end - start));
    // When no slash is left, this becomes size() + 1 and ends the loop.
    start = end + 1;
  }
  return out;
}

SceneObject* findByPath(Engine& engine, const std::string& path, bool persistentOnly) {
  if (path.empty() || path[0] != '/') return nullptr;
  auto names = splitPath(path);
  if (names.empty()) return nullptr;
  SceneObject* at = nullptr;
  for (SceneObject* r : engine.roots()) {
    if (r->destroying() || (persistentOnly && !r->persistent())) continue;
    if (r->name() == names[0]) {
      at = r;
      break;
    }
  }
  // There is no backtracking: if the first root of that name lacks the next child, the result is
  // null even when a later namesake has it.
  for (size_t i = 1; at && i < names.size(); ++i) {
    SceneObject* next = nullptr;
    for (size_t c = 0; c < at->childCount(); ++c) {
      SceneObject* ch = at->child(c);
      if (ch && !ch->destroying() && ch->name() == names[i]) {
        next = ch;
        break;
      }
    }
    at = next;
  }
  return at;
}

}  // namespace rw::scene
