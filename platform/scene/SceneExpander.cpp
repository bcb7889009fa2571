/*
 * Walks JSON object nodes depth first and writes them to a flat node list linked by index. expand
 * turns away nodes that are malformed, too deep or too many, then makes a node, either empty or
 * filled by expandTemplate, and applies the object's own keys, components, overrides and children
 * to it in that order. Template JSON goes back through expand with a path context of its own,
 * which is how copies nest. Faults go to the shared error list and the walk continues where it
 * can, so a finished walk may leave a partial tree; callers must compare error counts.
 */
#include "platform/scene/SceneExpander.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/scene/SceneLimits.h"

namespace rw::scene {

namespace {

// The two template keys are known only on a copy, so an object with overrides but no template is
// reported.
bool isKnownKey(const std::string& key, bool instance) {
  static const char* const kPlain[] = {"name",     "tag",   "active",     "position",
                                       "rotation", "scale", "components", "children"};
  for (const char* k : kPlain)
    if (key == k) return true;
  return instance && (key == "template" || key == "overrides");
}

// The root case avoids a double slash: "/" and "Ring" give "/Ring", while "/Boat" and "Ring" give
// "/Boat/Ring".
std::string childPath(const std::string& where, const std::string& name) {
  return (where == "/" ? std::string() : where) + "/" + name;
}

}  // namespace

// Returns an index because it stays right while the list grows, which a reference might not.
// Parents are added before their children, so a parent's index is the lower one, and siblings keep
// the order of the calls.
int SceneExpander::addNode(int parent) {
  int index = static_cast<int>(tree_.nodes.size());
  tree_.nodes.emplace_back();
  tree_.nodes.back().parent = parent;
  if (parent < 0)
    tree_.roots.push_back(index);
  else
    tree_.nodes[static_cast<size_t>(parent)].children.push_back(index);
  return index;
}

bool SceneExpander::readVec3(const Json& j, const char* key, Vec3& out, const std::string& file,
                             const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  const Json& v = *it;
  // Each test guards the next: elements are read only from an array of three, and the bound of
  // 1e30 keeps the later conversion to float within its range.
  bool ok = v.is_array() && v.size() == 3;
  for (size_t i = 0; ok && i < 3; ++i)
    ok = v[i].is_number() && std::isfinite(v[i].get<double>()) &&
         std::fabs(v[i].get<double>()) < 1e30;
  if (!ok) {
    errors_.add(file, where, key, "expected an array of 3 numbers");
    return false;
  }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return true;
}

int SceneExpander::expand(const Json& j, int parent, const PathContext& context,
                          const std::string& where, int depth) {
  const std::string& file = context.file;
  if (!j.is_object()) {
    errors_.add(file, where, "", "an object must be a JSON object {\"name\": ...}");
    return -1;
  }
  // Roots start at depth 1 and each children level adds one, so level 32 is accepted and level 33
  // refused.
  if (depth > kMaxObjectDepth) {
    errors_.add(file, where, "",
                "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return -1;
  }
  // Reported once per expander. The flag also stops the loops in readChildren, so a huge file does
  // not add an error for each object left over.
  if (tree_.nodes.size() >= kMaxObjects) {
    if (!tooMany_)
      errors_.add(file, where, "", "more than " + std::to_string(kMaxObjects) + " objects");
    tooMany_ = true;
    return -1;
  }
  const bool instance = j.contains("template");
  int node;
  if (instance) {
    const Json& t = j["template"];
    if (!t.is_string()) {
      errors_.add(file, where, "template", "expected a template name");
      return -1;
    }
    // The template's root takes this object's place, with the same parent and depth. Everything
    // below then edits that root node; if the copy fails, its keys and children are skipped.
    node = expandTemplate(t.get<std::string>(), parent, file, where, depth);
    if (node < 0) return -1;
  } else {
    node = addNode(parent);
  }
  readNodeKeys(j, node, context, where, instance);
  // Components must come before overrides, which search the node's finished component list. A
  // copy's own components and children are added after those of the template.
  if (auto it = j.find("components"); it != j.end()) readComponents(*it, node, context, where);
  if (auto it = j.find("overrides"); it != j.end()) readOverrides(*it, node, context, where);
  if (auto it = j.find("children"); it != j.end()) readChildren(*it, node, context, where, depth);
  return node;
}

void SceneExpander::readNodeKeys(const Json& j, int node, const PathContext& context,
                                 const std::string& where, bool instance) {
  const std::string& file = context.file;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!isKnownKey(it.key(), instance))
      errors_.add(file, where, it.key(),
                  "unknown key (an object has name, tag, active, position, rotation, scale, "
                  "components, children; a template copy also template and overrides)");
  // This reference may be held because nothing in this method adds nodes.
  NodeSpec& n = tree_.nodes[static_cast<size_t>(node)];
  // On a copy, the node already holds the template's values and only the keys present replace
  // them. A copy may therefore leave out its name and keep that of the template's root.
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string() || it->get<std::string>().empty())
      errors_.add(file, where, "name", "expected a non-empty text");
    else if (it->get<std::string>().find('/') != std::string::npos)
      errors_.add(file, where, "name", "a name may not contain '/', which separates paths");
    else
      n.name = it->get<std::string>();
  } else if (!instance) {
    errors_.add(file, where, "name", "every object needs a name");
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string())
      n.tag = it->get<std::string>();
    else
      errors_.add(file, where, "tag", "expected a text");
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean())
      n.active = it->get<bool>();
    else
      errors_.add(file, where, "active", "expected true or false");
  }
  Vec3 v;
  // A false return covers both a missing key and a bad value, so the default or the template's
  // value stays.
  if (readVec3(j, "position", v, file, where)) n.position = v;
  if (readVec3(j, "rotation", v, file, where)) n.rotation = v;
  if (readVec3(j, "scale", v, file, where)) n.scale = v;
}

void SceneExpander::readComponents(const Json& list, int node, const PathContext& context,
                                   const std::string& where) {
  const std::string& file = context.file;
  if (!list.is_array()) {
    errors_.add(file, where, "components", "expected an array of components");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    const std::string label = "components[" + std::to_string(i) + "]";
    // The order matters: operator[] on a const Json must not be given a key that is absent, so
    // contains comes first.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      errors_.add(file, where, label, "expected {\"type\": NAME, \"fields\": {...}}");
      continue;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type) {
      errors_.add(file, where, label, "unknown component type \"" + typeName + "\"");
      continue;
    }
    if (type->name == "Transform") {
      errors_.add(file, where, label,
                  "every object has its Transform; set position, rotation and scale on the object");
      continue;
    }
    // A type without a create function cannot be instantiated, so it is refused here rather than
    // when the scene is built.
    if (!type->create) {
      errors_.add(file, where, label, "component type " + typeName + " is abstract");
      continue;
    }
    ComponentSpec spec;
    spec.type = type;
    spec.file = file;
    spec.where = where;
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
        errors_.add(file, where, typeName + "." + it.key(),
                    "unknown key (a component has type, enabled, fields)");
    if (auto it = c.find("enabled"); it != c.end()) {
      if (it->is_boolean())
        spec.enabled = it->get<bool>();
      else
        errors_.add(file, where, typeName + ".enabled", "expected true or false");
    }
    if (auto it = c.find("fields"); it != c.end()) {
      if (!it->is_object()) {
        errors_.add(file, where, typeName + ".fields", "expected an object of field values");
      } else {
        // Each value carries the context and object path it was written under, because the later
        // field check resolves references and reports errors per value, not per component.
        for (auto f = it->begin(); f != it->end(); ++f)
          spec.fields.push_back({f.key(), f.value(), context, where});
      }
    }
    // A component with a bad key or enabled value is still added, so that its fields get checked
    // in the same pass.
    tree_.nodes[static_cast<size_t>(node)].components.push_back(std::move(spec));
  }
}

void SceneExpander::readOverrides(const Json& overrides, int node, const PathContext& context,
                                  const std::string& where) {
  const std::string& file = context.file;
  if (!overrides.is_object()) {
    errors_.add(file, where, "overrides", "expected {\"Type\": {\"field\": value}}");
    return;
  }
  // Indexes by name, so a copy's cost grows with its overrides and the template's fields
  // added together, not multiplied.
  std::unordered_map<std::string, ComponentSpec*> firstOfType;
  // try_emplace keeps the first entry, so with two components of one type the overrides reach only
  // the first. The pointers hold because no component is added while the map is in use.
  for (auto& c : tree_.nodes[static_cast<size_t>(node)].components)
    firstOfType.try_emplace(c.type->name, &c);
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    auto found = firstOfType.find(it.key());
    if (found == firstOfType.end()) {
      errors_.add(file, where, "overrides." + it.key(),
                  "the template's root has no component " + it.key());
      continue;
    }
    if (!it->is_object()) {
      errors_.add(file, where, "overrides." + it.key(), "expected an object of field values");
      continue;
    }
    std::vector<FieldValue>& fields = found->second->fields;
    // Holds positions, not pointers, since push_back below may move the fields. With fields speed
    // and target, overriding target replaces entry 1, and a new field laps is appended as entry 2.
    std::unordered_map<std::string, size_t> fieldAt;
    for (size_t i = 0; i < fields.size(); ++i) fieldAt.try_emplace(fields[i].name, i);
    for (auto f = it->begin(); f != it->end(); ++f) {
      // Takes the context of the file that wrote the override, not the template's, so a reference
      // in it is resolved from that file's point of view. The value replaces the old one whole;
      // nothing is merged.
      FieldValue value{f.key(), f.value(), context, where};
      if (auto at = fieldAt.find(f.key()); at != fieldAt.end()) {
        fields[at->second] = std::move(value);
      } else {
        fieldAt.emplace(f.key(), fields.size());
        fields.push_back(std::move(value));
      }
    }
  }
}

void SceneExpander::readChildren(const Json& list, int node, const PathContext& context,
                                 const std::string& where, int depth) {
  if (!list.is_array()) {
    errors_.add(context.file, where, "children", "expected an array of objects");
    return;
  }
  for (size_t i = 0; i < list.size() && !tooMany_; ++i) {
    const Json& c = list[i];
    // A label for error paths, taken from the name, else the template, else the position, so even
    // a child with no usable name can be found in the file.
    std::string name = "children[" + std::to_string(i) + "]";
    if (c.is_object() && c.contains("name") && c["name"].is_string())
      name = c["name"].get<std::string>();
    else if (c.is_object() && c.contains("template") && c["template"].is_string())
      name = c["template"].get<std::string>();
    expand(c, node, context, childPath(where, name), depth + 1);
  }
}

int SceneExpander::expandTemplate(const std::string& name, int parent, const std::string& file,
                                  const std::string& where, int depth) {
  // Only templates still open count, so two sibling copies of one template are fine. With A and B
  // open, a copy of A inside B is reported as "A -> B -> A".
  for (auto& open : expanding_)
    if (open == name) {
      std::string chain;
      for (auto& t : expanding_) chain += t + " -> ";
      errors_.add(file, where, "template", "template cycle: " + chain + name);
      return -1;
    }
  TemplateSource src = templates_ ? templates_(name) : TemplateSource{};
  if (!src.json) {
    errors_.add(file, where, "template",
                src.error.empty() ? "no template named \"" + name + "\"" : src.error);
    return -1;
  }
  const Json& root = *src.json;
  std::string rootName = name;
  if (root.is_object() && root.contains("name") && root["name"].is_string())
    rootName = root["name"].get<std::string>();
  // The current node count is the index the copy's root is about to get, since expand adds the
  // root before anything below it.
  PathContext inner{static_cast<int>(tree_.nodes.size()), rootName, src.file};
  expanding_.push_back(name);
  // The error path restarts at the template's root, so a fault inside the template reads the same
  // for every copy and can be listed once.
  int node = expand(root, parent, inner, "/" + rootName, depth);
  expanding_.pop_back();
  return node;
}

}  // namespace rw::scene
