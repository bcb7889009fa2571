/*
 * Loads scenes and templates in two passes: SceneExpander builds the tree, then checkFields tries
 * every field value against it. A field that names a template leads back into loadTemplate, so
 * loads can nest; inProgress_ ends self-references and nesting_ limits the depth. Template files
 * are read once per loader, and checked templates are shared through the engine's assets. Success
 * means that the error count did not rise during the load.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneExpander.h"
#include "platform/scene/SceneLimits.h"
#include "platform/scene/TreeResolver.h"

namespace rw::scene {

namespace {

// The largest array anywhere in a value; nesting is already bounded by the file reader.
size_t largestArray(const Json& j) {
  size_t most = j.is_array() ? j.size() : 0;
  // Looks inside objects too: [[1, 2, 3], [4]] has 2 elements outside and 3 in its first entry, so
  // the answer is 3.
  if (j.is_array() || j.is_object())
    for (auto& e : j) most = std::max(most, largestArray(e));
  return most;
}

}  // namespace

bool isValidTemplateName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  // Without the cast, bytes of non-ASCII names would be negative where char is signed and would be
  // refused as control characters.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::filesystem::path SceneLoader::templateFile(const std::string& name) const {
  return templateDir_ / (name + ".json");
}

std::optional<SceneTree> SceneLoader::loadScene(const std::filesystem::path& file,
                                                LoadErrors& errors) {
  JsonFileResult r = readJsonFile(file);
  if (!r.json) {
    errors.addRaw(r.error);
    return std::nullopt;
  }
  return expandScene(*r.json, file.generic_string(), errors);
}

std::optional<SceneTree> SceneLoader::loadSceneText(std::string_view text, const std::string& label,
                                                    LoadErrors& errors) {
  JsonFileResult r = parseJsonText(text, label);
  if (!r.json) {
    errors.addRaw(r.error);
    return std::nullopt;
  }
  return expandScene(*r.json, label, errors);
}

std::optional<SceneTree> SceneLoader::expandScene(const Json& json, const std::string& label,
                                                  LoadErrors& errors) {
  // The list may already hold errors from an earlier load, so only an increase counts against this
  // scene.
  const size_t before = errors.count();
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    errors.add(label, "", "objects", "a scene file is {\"objects\": [...]}");
    return std::nullopt;
  }
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "objects") errors.add(label, "", it.key(), "unknown key (a scene has objects)");
  SceneTree tree;
  SceneExpander expander(
      tree, errors, [this, &errors](const std::string& n) { return templateSource(n, errors); });
  const Json& objects = json["objects"];
  // A scene has many roots, so its context has no root node or root name, unlike that of a
  // template copy.
  PathContext context{-1, "", label};
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    std::string name = "objects[" + std::to_string(i) + "]";
    if (o.is_object() && o.contains("name") && o["name"].is_string())
      name = o["name"].get<std::string>();
    else if (o.is_object() && o.contains("template") && o["template"].is_string())
      name = o["template"].get<std::string>();
    expander.expand(o, -1, context, "/" + name, 1);
  }
  // Fields are checked even after a fault in the tree, so one pass shows everything.
  checkFields(tree, errors);
  if (errors.count() != before) return std::nullopt;
  return tree;
}

void SceneLoader::checkFields(const SceneTree& tree, LoadErrors& errors) {
  TemplateLookup templates = [this, &errors](const std::string& n) {
    return loadTemplate(n, errors);
  };
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    for (auto& c : tree.nodes[i].components) {
      for (auto& fv : c.fields) {
        const std::string label = c.type->name + "." + fv.name;
        const FieldInfo* f = c.type->field(fv.name);
        if (!f) {
          errors.add(fv.context.file, fv.where, label, "unknown field");
          continue;
        }
        if (f->role == FieldRole::Runtime) {
          errors.add(fv.context.file, fv.where, label,
                     "a runtime field; scenes set designer fields only");
          continue;
        }
        if (size_t n = largestArray(fv.value); n > kMaxArrayElements) {
          errors.add(fv.context.file, fv.where, label,
                     "an array of " + std::to_string(n) + " elements is over the limit of " +
                         std::to_string(kMaxArrayElements));
          continue;
        }
        // Made anew for each value because fields of one component can come from different files,
        // as when a scene overrides one field of a template.
        TreeResolver resolver(tree, engine_, fv.context, static_cast<int>(i), {}, templates);
        std::string err;
        // Runs the field's own setter with no component, for its error text alone. A conversion
        // that throws becomes an ordinary error, and the remaining fields are still checked.
        try {
          err = f->set(nullptr, fv.value, resolver);
        } catch (const std::exception& e) {
          err = e.what();
        }
        if (!err.empty()) errors.add(fv.context.file, fv.where, label, err);
      }
    }
  }
}

TemplateSource SceneLoader::templateSource(const std::string& name, LoadErrors& errors) {
  TemplateSource src;
  if (!isValidTemplateName(name)) {
    src.error = "\"" + name + "\" is not a template name (a plain file name without folders)";
    return src;
  }
  src.file = templateFile(name).generic_string();
  auto it = templateFiles_.find(name);
  // Failed reads are cached as well, so a broken file's full error is added on the first read
  // only, and later uses get the short text below. A missing file is left to the caller, which can
  // say what refers to it.
  if (it == templateFiles_.end()) {
    it = templateFiles_.emplace(name, readJsonFile(templateFile(name))).first;
    if (!it->second.json && it->second.error.find("no such file") == std::string::npos)
      errors.addRaw(it->second.error);
  }
  if (it->second.json) {
    // Points into the map, whose entries do not move when others are added. Expansion relies on
    // this, as it reads further templates while still walking this one.
    src.json = &*it->second.json;
  } else if (it->second.error.find("no such file") != std::string::npos) {
    src.error = "no template named \"" + name + "\" (no file " + src.file + ")";
  } else {
    src.error = "template \"" + name + "\" cannot be read";
  }
  return src;
}

std::shared_ptr<Template> SceneLoader::loadTemplate(const std::string& name, LoadErrors& errors) {
  // Find and add must use the same key; the template is stored under the base type, not under
  // JsonTemplate.
  const std::type_index kind(typeid(Template));
  if (isValidTemplateName(name))
    if (auto known = engine_.assets().find(kind, name))
      return std::static_pointer_cast<Template>(known);
  // A template that refers to itself (a spawner that spawns its own kind) gets the copy
  // being checked; it is only built from once the check has passed.
  if (auto it = inProgress_.find(name); it != inProgress_.end()) return it->second;
  // Counts loads waiting in checkFields, not copies placed in a tree: 16 may be open at once, and
  // a seventeenth is refused.
  if (nesting_ >= kMaxTemplateNesting) {
    errors.add(
        templateFile(name).generic_string(), "", "",
        "templates refer to templates more than " + std::to_string(kMaxTemplateNesting) + " deep");
    return nullptr;
  }
  // A missing file is told by the field that names it; a broken one was listed as read.
  TemplateSource src = templateSource(name, errors);
  if (!src.json) return nullptr;
  const size_t before = errors.count();
  auto made = std::make_shared<JsonTemplate>(name, templateDir_);
  SceneTree tree;
  SceneExpander expander(
      tree, errors, [this, &errors](const std::string& n) { return templateSource(n, errors); });
  expander.expandTemplate(name, -1, src.file, "/" + name, 1);
  // Unlike a scene, a template with a fault in its tree stops here, before its fields are checked.
  if (errors.count() != before) return nullptr;
  // Registered only for the field check, the one step that can ask for this template again.
  // Whoever gets it then holds an object whose tree is still empty.
  inProgress_[name] = made;
  ++nesting_;
  checkFields(tree, errors);
  --nesting_;
  // Removed on failure too, or a later load would be handed the unfinished template instead of
  // trying again.
  inProgress_.erase(name);
  if (errors.count() != before) return nullptr;
  made->setTree(std::move(tree));
  // Added last, so other loads find the template in the assets only once it has its checked tree.
  engine_.assets().add(kind, made);
  return made;
}

}  // namespace rw::scene
