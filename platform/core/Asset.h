// Assets: named, shared data that components refer to (meshes, textures, sprites,
// audio clips, templates). The library finds an asset by its type and name, and
// may make it on first request through a per-type factory (files or generators).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/Ref.h"

namespace rw {

class Asset : public Object {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class AssetLibrary {
 public:
  using Factory = std::function<std::shared_ptr<Asset>(const std::string& name)>;

  void add(std::type_index kind, std::shared_ptr<Asset> asset);
  template <class T>
  void add(std::shared_ptr<T> asset) {
    add(std::type_index(typeid(T)), std::static_pointer_cast<Asset>(asset));
  }
  // The factory answers names that were not added; it returns null for unknown names.
  void setFactory(std::type_index kind, Factory factory);
  std::shared_ptr<Asset> find(std::type_index kind, const std::string& name);
  template <class T>
  std::shared_ptr<T> find(const std::string& name) {
    return std::static_pointer_cast<T>(find(std::type_index(typeid(T)), name));
  }
  // Short kind names used in messages ("texture", "audio clip").
  static void setKindName(std::type_index kind, std::string name);
  static std::string kindName(std::type_index kind);
  void clear();

 private:
  std::map<std::type_index, std::map<std::string, std::shared_ptr<Asset>>> assets_;
  std::map<std::type_index, Factory> factories_;
};

}  // namespace rw
