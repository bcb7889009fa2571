/*
 * Keeps assets in a two-level map, by type and then by name, and falls back to the type's factory
 * when a name is missing. What a factory makes is stored, so later requests share one object.
 */
#include "platform/core/Asset.h"

namespace rw {

namespace {
std::map<std::type_index, std::string>& kindNames() {
  static std::map<std::type_index, std::string> names;
  return names;
}
}  // namespace

void AssetLibrary::add(std::type_index kind, std::shared_ptr<Asset> asset) {
  if (!asset) return;
  assets_[kind][asset->name()] = std::move(asset);
}

void AssetLibrary::setFactory(std::type_index kind, Factory factory) {
  factories_[kind] = std::move(factory);
}

std::shared_ptr<Asset> AssetLibrary::find(std::type_index kind, const std::string& name) {
  // Makes an empty inner map for a kind not seen before; the reference stays valid if the factory
  // itself adds assets, since std::map does not move its elements.
  auto& byName = assets_[kind];
  if (auto it = byName.find(name); it != byName.end()) return it->second;
  auto f = factories_.find(kind);
  if (f == factories_.end() || !f->second) return nullptr;
  auto made = f->second(name);
  if (made) byName[name] = made;
  return made;
}

void AssetLibrary::setKindName(std::type_index kind, std::string name) {
  kindNames()[kind] = std::move(name);
}

std::string AssetLibrary::kindName(std::type_index kind) {
  auto it = kindNames().find(kind);
  return it == kindNames().end() ? std::string("asset") : it->second;
}

// Factories stay, so a cleared asset can be made again on request.
void AssetLibrary::clear() { assets_.clear(); }

}  // namespace rw
