/*
 * Connects the engine's asset library to the modules that generate art and sound. Each factory
 * takes a requested name, asks the modules for that type of asset and hands back the result as a
 * plain Asset, or null. Sprites and materials are built on textures fetched from the same library,
 * so their factories hold a reference to it and it must outlive them. The name listing repeats the
 * module lists by hand, so a module added to a factory must be added there too.
 */
#include "assets/gen/GameArt.h"

#include <algorithm>
#include <functional>

#include "assets/gen/AirMeshes.h"
#include "assets/gen/CardArt.h"
#include "assets/gen/CourseMeshes.h"
#include "assets/gen/CraftMeshes.h"
#include "assets/gen/MaterialArt.h"
#include "assets/gen/MedalArt.h"
#include "assets/gen/MotionArt.h"
#include "assets/gen/MusicArt.h"
#include "assets/gen/PaintArt.h"
#include "assets/gen/SoundArt.h"
#include "assets/gen/UiArt.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace rw {

namespace {

// The shape of a module's make function; a null result means the name is not its own and the
// search goes on.
template <class T>
using Maker = std::function<std::shared_ptr<T>(const std::string&)>;

// Asks each module in turn; the first that knows the name makes it.
template <class T>
std::shared_ptr<Asset> firstOf(const std::vector<Maker<T>>& makers, const std::string& name) {
  // Order decides when two modules know one name: the earlier wins and the later is not asked.
  for (const auto& make : makers)
    if (auto made = make(name)) return made;
  return nullptr;
}

std::shared_ptr<Asset> makeMesh(const std::string& name) {
  return firstOf<Mesh>({CraftMeshes::make, CourseMeshes::make, AirMeshes::make}, name);
}

std::shared_ptr<Asset> makeTexture(const std::string& name) {
  return firstOf<Texture>({PaintArt::make, UiArt::make, MedalArt::make, CardArt::make}, name);
}

std::shared_ptr<Asset> makeClip(const std::string& name) {
  return firstOf<AudioClip>({SoundArt::make, MusicArt::make}, name);
}

// Merges the lists into one sorted list; a name given by two modules would appear twice, since
// duplicates stay in.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
  std::vector<std::string> out;
  for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void installGameArt(Engine& engine) {
  AssetLibrary& library = engine.assets();
  library.setFactory(typeid(Mesh), makeMesh);
  library.setFactory(typeid(Texture), makeTexture);
  // Every picture is also a sprite of the whole texture, sharing the texture.
  library.setFactory(typeid(Sprite), [&library](const std::string& name) -> std::shared_ptr<Asset> {
    // This lookup runs while the library is itself waiting on this factory, so lookups have to be
    // able to nest.
    auto texture = library.find<Texture>(name);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>(name);
    sprite->texture = texture;
    // In pixels: a 128 by 128 medal gives {0, 0, 128, 128}.
    sprite->rect = {0, 0, float(texture->width), float(texture->height)};
    return sprite;
  });
  library.setFactory(typeid(Material),
                     [&library](const std::string& name) -> std::shared_ptr<Asset> {
                       return MaterialArt::make(name, library);
                     });
  library.setFactory(typeid(AnimationClip), [](const std::string& name) -> std::shared_ptr<Asset> {
    return MotionArt::make(name);
  });
  library.setFactory(typeid(AudioClip), makeClip);
}

std::vector<std::string> gameArtNames(std::type_index kind) {
  if (kind == typeid(Mesh))
    return joined({CraftMeshes::names(), CourseMeshes::names(), AirMeshes::names()});
  // A sprite takes its texture's name, so both kinds share one list.
  if (kind == typeid(Texture) || kind == typeid(Sprite))
    return joined({PaintArt::names(), UiArt::names(), MedalArt::names(), CardArt::names()});
  if (kind == typeid(Material)) return joined({MaterialArt::names()});
  if (kind == typeid(AnimationClip)) return joined({MotionArt::names()});
  if (kind == typeid(AudioClip)) return joined({SoundArt::names(), MusicArt::names()});
  return {};
}

}  // namespace rw
