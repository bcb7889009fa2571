/*
 * Builds materials by name from a fixed table of shading, colour, gloss, emission and an optional
 * texture name. The table is filled once, on first use, and both public functions read it. make
 * copies a row into a new Material and, where the row names a texture, fetches that from the
 * caller's library. It keeps nothing itself, so two direct calls with one name give two separate
 * materials.
 */
#include "assets/gen/MaterialArt.h"

#include <map>

#include "assets/gen/Palette.h"
#include "platform/render/Texture.h"

namespace rw {

namespace {

using namespace palette;

// One row of the table. Rows are filled by position, so a change in field order must be carried
// through the initialisers below.
struct MaterialSpec {
  Shading shading;
  Color color;
  // Must not be null, since make reads its first character to tell whether there is a texture.
  const char* texture;  // empty: none
  float glossiness;
  Color emission;
};

// The table lives until the program ends, so make can hold a reference to a row while it copies.
const std::map<std::string, MaterialSpec>& specs() {
  const Color none = Color::black();
  // The lambda runs at once, on the first call only, which lets a loop add rows to a table that
  // ends up const.
  static const std::map<std::string, MaterialSpec> s = [&] {
    std::map<std::string, MaterialSpec> m = {
        {"water", {Shading::Water, kSeaShallow, "", 0.6f, none}},
        {"water_deep", {Shading::Water, kSeaDeep, "", 0.6f, none}},
        {"sand", {Shading::Lit, kSand, "", 0.1f, none}},
        {"island", {Shading::Lit, Color::white(), "", 0.08f, none}},
        {"rock", {Shading::Lit, Color::white(), "", 0.15f, none}},
        {"palm", {Shading::Lit, Color::white(), "", 0.1f, none}},
        {"ring", {Shading::Lit, Color::white(), "ring_stripes", 0.7f, {0.18f, 0.09f, 0.02f}}},
        // Light that is seen through: unlit, coloured and faded by the mesh's vertices.
        {"glow", {Shading::Unlit, Color{1.f, 1.f, 1.f, 0.99f}, "", 0.f, none}},
        {"spray",
         {Shading::Transparent, Color{1.f, 1.f, 1.f, 0.5f}, "", 0.5f, {0.22f, 0.24f, 0.26f}}},
        {"gate", {Shading::Lit, Color::white(), "", 0.4f, none}},
        {"buoy", {Shading::Lit, Color::white(), "", 0.6f, none}},
        {"wall", {Shading::Lit, Color::white(), "", 0.2f, none}},
        {"fence", {Shading::Lit, Color::white(), "", 0.4f, none}},
        {"rider", {Shading::Lit, Color::white(), "", 0.35f, none}},
        // The best run's ghost: a see-through craft (its nearest surface only, so it never
        // shows its insides), faintly glowing so it reads over bright water.
        {"ghost",
         {Shading::Translucent, Color{0.85f, 0.95f, 1.f, 0.5f}, "", 0.6f, {0.3f, 0.38f, 0.45f}}},
        {"jetski", {Shading::Lit, Color::white(), "paint0", 0.75f, none}},
        {"start_light", {Shading::Lit, Color::white(), "", 0.3f, none}},
        {"light_off", {Shading::Lit, Color{0.3f, 0.05f, 0.05f}, "", 0.8f, none}},
        {"light_on", {Shading::Unlit, Color{1.f, 0.2f, 0.15f}, "", 0.8f, {0.4f, 0.05f, 0.02f}}},
        {"light_go", {Shading::Unlit, Color{0.2f, 1.f, 0.35f}, "", 0.8f, {0.05f, 0.35f, 0.08f}}},
        {"garage_floor", {Shading::Lit, Color::white(), "", 0.6f, none}},
        {"aircraft", {Shading::Lit, Color::white(), "", 0.6f, none}},
        {"terrain", {Shading::Lit, Color::white(), "", 0.05f, none}},
        {"runway", {Shading::Lit, Color::white(), "", 0.1f, none}},
        {"building", {Shading::Lit, Color::white(), "", 0.3f, none}},
        {"missile", {Shading::Lit, Color::white(), "", 0.6f, none}},
        {"bullet", {Shading::Unlit, Color{1.f, 0.9f, 0.4f}, "", 0.f, {0.5f, 0.4f, 0.1f}}},
        {"explosion",
         {Shading::Transparent, Color{1.f, 1.f, 1.f, 0.85f}, "", 0.f, {0.6f, 0.3f, 0.05f}}},
        {"heli", {Shading::Lit, Color::white(), "", 0.55f, none}},
        {"rotor", {Shading::Lit, Color::white(), "", 0.3f, none}},
        {"rotor_blur", {Shading::Transparent, Color{0.15f, 0.15f, 0.17f, 0.35f}, "", 0.f, none}},
        {"prop", {Shading::Lit, Color::white(), "", 0.25f, none}}};
    static const char* paints[] = {"paint0", "paint1", "paint2", "paint3", "paint4",
                                   "paint5", "paint6", "paint7", "paint8", "paint9"};
    // Each paint wears the texture of its own name: paint3 is white with texture paint3 and gloss
    // 0.75. The jetski row has the same values as paint0 but is a separate material.
    for (const char* p : paints) m[p] = {Shading::Lit, Color::white(), p, 0.75f, none};
    return m;
  }();
  return s;
}

}  // namespace

std::shared_ptr<Material> MaterialArt::make(const std::string& name, AssetLibrary& library) {
  auto it = specs().find(name);
  if (it == specs().end()) return nullptr;
  const MaterialSpec& s = it->second;
  auto m = std::make_shared<Material>(name);
  m->shading = s.shading;
  m->color = s.color;
  m->glossiness = s.glossiness;
  m->emission = s.emission;
  // The textures named in the table, paint0 to paint9 and ring_stripes, come from PaintArt, so a
  // rename there must be repeated here.
  if (*s.texture) m->mainTexture = library.find<Texture>(s.texture);
  return m;
}

// The map iterates in key order, so the names come out sorted.
std::vector<std::string> MaterialArt::names() {
  std::vector<std::string> out;
  for (const auto& [name, spec] : specs()) out.push_back(name);
  return out;
}

}  // namespace rw
