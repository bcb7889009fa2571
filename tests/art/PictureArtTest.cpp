// Pictures have their documented sizes and real content; materials their shading.
#include <gtest/gtest.h>

#include <set>

#include "assets/gen/GameArt.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "tests/art/AssetDoc.h"

namespace rw {
namespace {

using test::AssetDoc;

class PictureArtTest : public ::testing::Test {
 protected:
  void SetUp() override { installGameArt(engine); }
  std::shared_ptr<Texture> texture(const std::string& name) {
    return engine.assets().find<Texture>(name);
  }
  Engine engine;
};

TEST_F(PictureArtTest, EveryPictureHasItsDocumentedSizeAndVariedPixels) {
  for (const auto& row : AssetDoc::load().section("Textures and sprites")) {
    auto t = texture(row.name);
    ASSERT_NE(t, nullptr) << row.name;
    const auto [w, h] = AssetDoc::pixels(row.second);
    ASSERT_GT(w, 0) << row.name << " has no size in the documentation";
    EXPECT_EQ(t->width, w) << row.name;
    EXPECT_EQ(t->height, h) << row.name;
    ASSERT_EQ(t->rgba().size(), size_t(w) * size_t(h) * 4) << row.name;
    if (row.name == "ui_white") continue;  // plain by design
    std::set<uint32_t> colours;
    for (size_t i = 0; i < t->rgba().size(); i += 4)
      colours.insert(uint32_t(t->rgba()[i]) << 24 | uint32_t(t->rgba()[i + 1]) << 16 |
                     uint32_t(t->rgba()[i + 2]) << 8 | t->rgba()[i + 3]);
    EXPECT_GT(colours.size(), 4u) << row.name;
  }
}

TEST_F(PictureArtTest, SpritesCoverTheirWholeTexture) {
  for (const auto& name : AssetDoc::load().names("Textures and sprites")) {
    auto s = engine.assets().find<Sprite>(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->texture, texture(name)) << name;
    EXPECT_EQ(s->pixelRect(), (Rect{0, 0, float(s->texture->width), float(s->texture->height)}));
  }
}

TEST_F(PictureArtTest, PaintsAreOpaqueAndAllDifferent) {
  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i < 10; ++i) {
    auto t = texture("paint" + std::to_string(i));
    for (size_t k = 3; k < t->rgba().size(); k += 4) ASSERT_EQ(t->rgba()[k], 255) << i;
    // The seat's sample spot and the side's middle share the main colour.
    const Color seat = t->pixel(15, 141), side = t->pixel(20, 135);
    EXPECT_NEAR(seat.r, side.r, 0.05f) << i;
    EXPECT_NEAR(seat.g, side.g, 0.05f) << i;
    EXPECT_NEAR(seat.b, side.b, 0.05f) << i;
    seen.insert(t->rgba());
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST_F(PictureArtTest, IconsAreRoundBadgesWithAGlyph) {
  for (const auto& name : AssetDoc::load().names("Textures and sprites")) {
    if (name.rfind("icon_", 0) != 0) continue;
    auto t = texture(name);
    EXPECT_LT(t->pixel(1, 1).a, 0.05f) << name;    // outside the badge: clear
    EXPECT_GT(t->pixel(64, 16).a, 0.95f) << name;  // the badge's rim: solid
    size_t white = 0;                              // the glyph: white pixels inside
    for (int y = 24; y < 104; ++y)
      for (int x = 24; x < 104; ++x) {
        const Color c = t->pixel(x, y);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
      }
    EXPECT_GT(white, 300u) << name;
  }
}

TEST_F(PictureArtTest, SwitchImagesOfOneSwitchDiffer) {
  for (auto [on, off] :
       {std::pair{"icon_music_on", "icon_music_off"}, std::pair{"icon_sound_on", "icon_sound_off"},
        std::pair{"icon_tilt_on", "icon_tilt_off"}, std::pair{"light_on", "light_off"}})
    EXPECT_NE(texture(on)->rgba(), texture(off)->rgba()) << on;
}

TEST_F(PictureArtTest, TheNeedleTurnsAboutTheTexturesCentre) {
  auto t = texture("speedometer_needle");
  EXPECT_GT(t->pixel(16, 128).a, 0.9f);  // hub at the centre
  EXPECT_GT(t->pixel(16, 220).a, 0.9f);  // pointing up
  EXPECT_LT(t->pixel(16, 40).a, 0.05f);  // nothing below the hub's tail
}

TEST_F(PictureArtTest, MaterialsHaveTheirDocumentedShading) {
  for (const auto& row : AssetDoc::load().section("Materials")) {
    auto m = engine.assets().find<Material>(row.name);
    ASSERT_NE(m, nullptr) << row.name;
    EXPECT_EQ(shadingName(m->shading), row.second) << row.name;
  }
}

}  // namespace
}  // namespace rw
