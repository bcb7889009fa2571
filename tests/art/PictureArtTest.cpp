// Pictures have their documented sizes and real content; materials their shading.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "assets/gen/GameArt.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "tests/art/AssetDoc.h"

namespace rw {
namespace {

using test::AssetDoc;

// The engine belongs to one test and is filled before its body runs, so changes to a picture
// cannot reach another test.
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
    // Compares shared pointers, so the sprite must use the very texture object found under its
    // name, not an equal copy.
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
    // Keeps names that begin with "icon_"; the fixed coordinates below fit those badges and not
    // the other pictures.
    if (name.rfind("icon_", 0) != 0) continue;
    auto t = texture(name);
    EXPECT_LT(t->pixel(1, 1).a, 0.05f) << name;    // outside the badge: clear
    EXPECT_GT(t->pixel(64, 16).a, 0.95f) << name;  // the badge's rim: solid
    size_t white = 0;                              // the glyph: white pixels inside
    // The window is 80 by 80, or 6400 pixels, so the 300 white ones asked for below are a little
    // under 5 percent of it.
    for (int y = 24; y < 104; ++y)
      for (int x = 24; x < 104; ++x) {
        const Color c = t->pixel(x, y);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
      }
    EXPECT_GT(white, 300u) << name;
  }
}

// A player tells the four medals apart by their outline as well as their colour: below the
// ribbon, each pair's silhouettes differ over a good part of the medal, and each pair's
// metal differs in colour.
TEST_F(PictureArtTest, TheFourMedalsDifferInOutlineAndColour) {
  const char* medals[] = {"medal_bronze", "medal_silver", "medal_gold", "medal_wake"};
  const auto solid = [&](const char* name, int x, int y) {
    return texture(name)->pixel(x, y).a > 0.5f;
  };
  const auto metal = [&](const char* name) {  // the face's mean colour
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = 30; y < 66; ++y)
      for (int x = 46; x < 82; ++x, ++n) {
        const Color c = texture(name)->pixel(x, y);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
      }
    return Color{sum.r / n, sum.g / n, sum.b / n, 1};
  };
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      SCOPED_TRACE(std::string(medals[i]) + " and " + medals[j]);
      int differ = 0;
      for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 128; ++x) differ += solid(medals[i], x, y) != solid(medals[j], x, y);
      EXPECT_GT(differ, 250);
      const Color a = metal(medals[i]), b = metal(medals[j]);
      EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.2f);
    }
  // Every medal hangs from its ribbon; the place of a medal not won has none.
  for (const char* name : medals) EXPECT_TRUE(solid(name, 36, 120)) << name;
  EXPECT_FALSE(solid("medal_none", 36, 120));
  EXPECT_TRUE(solid("medal_none", 64, 48 + 37));  // its rim
}

TEST_F(PictureArtTest, SwitchImagesOfOneSwitchDiffer) {
  for (auto [on, off] :
       {std::pair{"icon_music_on", "icon_music_off"}, std::pair{"icon_sound_on", "icon_sound_off"},
        std::pair{"icon_tilt_on", "icon_tilt_off"}, std::pair{"light_on", "light_off"}})
    EXPECT_NE(texture(on)->rgba(), texture(off)->rgba()) << on;
}

TEST_F(PictureArtTest, TheNeedleTurnsAboutTheTexturesCentre) {
  auto t = texture("speedometer_needle");
  // Rows count upward here: y 220 lies above the hub at 128 and y 40 lies below it.
  EXPECT_GT(t->pixel(16, 128).a, 0.9f);  // hub at the centre
  EXPECT_GT(t->pixel(16, 220).a, 0.9f);  // pointing up
  EXPECT_LT(t->pixel(16, 40).a, 0.05f);  // nothing below the hub's tail
}

TEST_F(PictureArtTest, MaterialsHaveTheirDocumentedShading) {
  for (const auto& row : AssetDoc::load().section("Materials")) {
    auto m = engine.assets().find<Material>(row.name);
    ASSERT_NE(m, nullptr) << row.name;
    // The documentation holds the shading as text, so the material's value is turned into its name
    // before comparing.
    EXPECT_EQ(shadingName(m->shading), row.second) << row.name;
  }
}

}  // namespace
}  // namespace rw
