// SceneExpander: turns the JSON object nodes of a scene or template file into a
// SceneTree, spelling out every template copy (with its overrides) in place. It checks
// the shape of each node: known keys, value types, component types, names; field values
// are checked afterwards against the finished tree. Template cycles, nesting and object
// counts are bounded, so no file can recurse without end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/LoadErrors.h"
#include "platform/scene/SceneTree.h"

namespace rw::scene {

// The JSON of a template file by name: null with the reason when it cannot be had.
struct TemplateSource {
  const Json* json = nullptr;
  std::string file;
  std::string error;
};
using TemplateSourceFn = std::function<TemplateSource(const std::string& name)>;

class SceneExpander {
 public:
  SceneExpander(SceneTree& tree, LoadErrors& errors, TemplateSourceFn templates)
      : tree_(tree), errors_(errors), templates_(std::move(templates)) {}

  // Expands one object node under `parent` (-1: a root). Returns its node, or -1.
  int expand(const Json& node, int parent, const PathContext& context, const std::string& where,
             int depth);
  // Expands a copy of a template as its own document (the copy's paths start at its root).
  int expandTemplate(const std::string& name, int parent, const std::string& file,
                     const std::string& where, int depth);

 private:
  int addNode(int parent);
  void readNodeKeys(const Json& j, int node, const PathContext& context, const std::string& where,
                    bool instance);
  void readComponents(const Json& list, int node, const PathContext& context,
                      const std::string& where);
  void readOverrides(const Json& overrides, int node, const PathContext& context,
                     const std::string& where);
  void readChildren(const Json& list, int node, const PathContext& context,
                    const std::string& where, int depth);
  bool readVec3(const Json& j, const char* key, Vec3& out, const std::string& file,
                const std::string& where);

  SceneTree& tree_;
  LoadErrors& errors_;
  TemplateSourceFn templates_;
  std::vector<std::string> expanding_;  // templates being copied, outermost first
  bool tooMany_ = false;
};

}  // namespace rw::scene
