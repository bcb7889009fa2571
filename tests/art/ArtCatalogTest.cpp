// The library answers exactly the documented names, once each, the same way every time.
#include <gtest/gtest.h>

#include <typeindex>

#include "assets/gen/GameArt.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "tests/art/AssetDoc.h"

namespace rw {
namespace {

using test::AssetDoc;

// One asset kind under test: name becomes the test's suffix, section picks the rows of the
// documentation, and kind is the key for library lookups.
struct KindCase {
  const char* name;
  const char* section;
  std::type_index kind;
};

// Texture and Sprite read the same section, so each picture name must answer as both kinds.
const KindCase kKinds[] = {{"Mesh", "Meshes", typeid(Mesh)},
                           {"Texture", "Textures and sprites", typeid(Texture)},
                           {"Sprite", "Textures and sprites", typeid(Sprite)},
                           {"Material", "Materials", typeid(Material)},
                           {"AnimationClip", "Animation clips", typeid(AnimationClip)},
                           {"AudioClip", "Audio clips", typeid(AudioClip)}};

// Each TEST_P below runs once per row of kKinds, with a new engine that has the art installed.
class ArtCatalogTest : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override { installGameArt(engine); }
  Engine engine;
};

TEST_P(ArtCatalogTest, DocumentedNamesAreExactlyTheNamesAnswered) {
  auto documented = AssetDoc::load().names(GetParam().section);
  std::sort(documented.begin(), documented.end());
  // A section that yields no names would match a kind that has none, so an empty list fails first.
  ASSERT_FALSE(documented.empty());
  // Comparing whole lists catches a missing name, an extra one and a name listed twice. Only the
  // documented side is sorted here, so gameArtNames must return its names in sorted order.
  EXPECT_EQ(documented, gameArtNames(GetParam().kind));
}

TEST_P(ArtCatalogTest, EveryDocumentedNameResolvesToAnAssetOfThatName) {
  for (const auto& name : AssetDoc::load().names(GetParam().section)) {
    auto asset = engine.assets().find(GetParam().kind, name);
    ASSERT_NE(asset, nullptr) << name;
    EXPECT_EQ(asset->name(), name);
  }
}

TEST_P(ArtCatalogTest, TheSameNameTwiceGivesTheSameObject) {
  for (const auto& name : AssetDoc::load().names(GetParam().section)) {
    auto first = engine.assets().find(GetParam().kind, name);
    // Compares pointers, not contents: an equal but separate copy would fail. Holding first keeps
    // the asset alive during the second lookup.
    EXPECT_EQ(first, engine.assets().find(GetParam().kind, name)) << name;
  }
}

TEST_P(ArtCatalogTest, UnknownNamesGiveNull) {
  // Near misses show that matching is exact: the empty name, one past paint9, a wrong capital and
  // a trailing space.
  for (const char* name : {"", "paint10", "Ring", "jetski", "no such asset", "icon_play "}) {
    // Some unknown-looking names are real in another kind ("jetski" is a material).
    const auto& names = gameArtNames(GetParam().kind);
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    EXPECT_EQ(engine.assets().find(GetParam().kind, name), nullptr) << "'" << name << "'";
  }
}

// The suffix comes from name because test names must be unique and free of spaces; section titles
// have spaces and one is used twice.
INSTANTIATE_TEST_SUITE_P(Kinds, ArtCatalogTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The names must come from installGameArt, not from the engine itself.
TEST(ArtCatalog, AnEngineWithoutTheArtKnowsNoneOfTheNames) {
  Engine engine;
  EXPECT_EQ(engine.assets().find<Mesh>("ring"), nullptr);
  EXPECT_EQ(engine.assets().find<AudioClip>("Button"), nullptr);
}

TEST(ArtCatalog, GenerationIsTheSameInEveryEngine) {
  Engine a, b;
  installGameArt(a);
  installGameArt(b);
  for (const auto& name : gameArtNames(typeid(Mesh))) {
    auto ma = a.assets().find<Mesh>(name), mb = b.assets().find<Mesh>(name);
    // Two separate objects are needed here, because comparing a mesh with itself would prove
    // nothing. The contents must then match exactly, with no tolerance.
    ASSERT_NE(ma, mb);
    EXPECT_EQ(ma->positions, mb->positions) << name;
    EXPECT_EQ(ma->indices, mb->indices) << name;
    EXPECT_EQ(ma->colors, mb->colors) << name;
  }
  for (const auto& name : gameArtNames(typeid(Texture)))
    EXPECT_EQ(a.assets().find<Texture>(name)->rgba(), b.assets().find<Texture>(name)->rgba())
        << name;
  for (const auto& name : gameArtNames(typeid(AudioClip)))
    EXPECT_EQ(a.assets().find<AudioClip>(name)->samples(),
              b.assets().find<AudioClip>(name)->samples())
        << name;
}

// Pointer equality proves that one texture serves the library, the material and the sprite, rather
// than equal copies.
TEST(ArtCatalog, MaterialsAndSpritesShareTheLibrarysTextures) {
  Engine engine;
  installGameArt(engine);
  auto& lib = engine.assets();
  for (int i = 0; i < 10; ++i) {
    const std::string paint = "paint" + std::to_string(i);
    auto texture = lib.find<Texture>(paint);
    EXPECT_EQ(lib.find<Material>(paint)->mainTexture, texture);
    EXPECT_EQ(lib.find<Sprite>(paint)->texture, texture);
  }
  // A material's texture need not bear its name: "ring" uses ring_stripes, and "jetski" shares
  // paint0.
  EXPECT_EQ(lib.find<Material>("ring")->mainTexture, lib.find<Texture>("ring_stripes"));
  EXPECT_EQ(lib.find<Material>("jetski")->mainTexture, lib.find<Texture>("paint0"));
}

}  // namespace
}  // namespace rw
