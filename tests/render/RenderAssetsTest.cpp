#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"

using namespace rw;

namespace {

TEST(Texture, PixelsRoundTripAndOutsideIsIgnored) {
  auto t = Texture::solid("Paint", 3, 2, Color{1, 0, 0, 1});
  // 3 * 2 pixels of four bytes each.
  EXPECT_EQ(t->rgba().size(), 24u);
  EXPECT_EQ(t->pixel(2, 1), (Color{1, 0, 0, 1}));
  uint64_t rev = t->revision;
  t->setPixel(1, 1, Color{0, 0, 1, 0.5f});
  EXPECT_GT(t->revision, rev);
  Color c = t->pixel(1, 1);
  EXPECT_NEAR(c.b, 1.f, 1e-6f);
  // Channels are stored in eight bits: 0.5 * 255 = 127.5 is rounded up to 128, so alpha reads back
  // as about 0.502.
  EXPECT_NEAR(c.a, 128.f / 255.f, 1e-6f);
  // With a width of 3, x runs from 0 to 2. Writes on either side are dropped, and a read outside
  // gives clear rather than a neighbour's colour.
  t->setPixel(3, 0, Color::black());
  t->setPixel(-1, 0, Color::black());
  EXPECT_EQ(t->pixel(3, 0), Color::clear());
  EXPECT_EQ(t->pixel(0, 0), (Color{1, 0, 0, 1}));
}

TEST(Sprite, EmptyRectMeansTheWholeTexture) {
  Sprite s("Logo");
  s.texture = Texture::solid("LogoTex", 64, 32, Color::white());
  EXPECT_EQ(s.pixelRect(), (Rect{0, 0, 64, 32}));
  // Once the rect has a size it is used as it stands, in texture pixels.
  s.rect = {8, 8, 16, 16};
  EXPECT_EQ(s.pixelRect(), (Rect{8, 8, 16, 16}));
}

TEST(MeshRenderer, MaterialIsCopiedOnFirstUseSoOthersKeepTheShared) {
  registerRenderTypes();
  Engine engine;
  auto paint = std::make_shared<Material>("JetSki");
  auto* a = engine.createObject("A")->addComponent<MeshRenderer>();
  auto* b = engine.createObject("B")->addComponent<MeshRenderer>();
  a->sharedMaterial = b->sharedMaterial = paint;
  // The first call makes the copy and later calls return the same one, which the address
  // comparison below relies on. Changing its colour must leave the shared paint white, because b
  // still draws with it.
  Material& own = a->material();
  own.color = Color{0, 1, 0, 1};
  EXPECT_EQ(own.name(), "JetSki (instance)");
  EXPECT_EQ(&a->material(), &own);
  EXPECT_EQ(a->currentMaterial(), &own);
  EXPECT_EQ(paint->color, Color::white());
  EXPECT_EQ(b->currentMaterial(), paint.get());
  // A new shared material replaces the instance; the next material() copies that one.
  a->sharedMaterial = std::make_shared<Material>("Chrome");
  EXPECT_EQ(a->material().name(), "Chrome (instance)");
}

TEST(Mesh, SmallOnScreenItIsDrawnFromItsStandIns) {
  auto full = MeshBuilder::sphere("Rock", 1.f, 22, 14);
  auto coarse = MeshBuilder::sphere("Rock (coarse)", 1.f, 8, 6);
  auto far = MeshBuilder::sphere("Rock (far)", 1.f, 4, 3);
  auto bare = MeshBuilder::sphere("Pebble", 1.f, 8, 6);
  // The limit belongs to the mesh being replaced: coarse gives way to far below 0.03, while full
  // keeps the default kCoarseBelow. Linking them makes a chain of full, coarse, far.
  coarse->coarseBelow = 0.03f;
  coarse->coarse = far;
  full->coarse = coarse;
  struct Case {
    const Mesh* mesh;
    float share;
    const Mesh* drawn;
  };
  const Case cases[] = {{full.get(), 1.f, full.get()},
                        {full.get(), Mesh::kCoarseBelow, full.get()},
                        {full.get(), Mesh::kCoarseBelow * 0.99f, coarse.get()},
                        {full.get(), 0.03f, coarse.get()},
                        {full.get(), 0.029f, far.get()},
                        {full.get(), 0.f, far.get()},
                        {bare.get(), 0.f, bare.get()}};
  for (const auto& c : cases)
    EXPECT_EQ(&c.mesh->forViewShare(c.share), c.drawn) << c.mesh->name() << " at " << c.share;
}

TEST(MeshBuilder, ShapesAreClosedAndWindOutwards) {
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
    Vec3 extent;  // half size along each axis
  };
  // Sizes are full for the box and the plane but radii for the round shapes. The torus reaches 5 +
  // 0.5 = 5.5 sideways and only its tube's 0.5 upwards.
  const Case cases[] = {
      {"box", MeshBuilder::box("Box", {2, 4, 6}), {1, 2, 3}},
      {"sphere", MeshBuilder::sphere("Ball", 2.f, 12, 8), {2, 2, 2}},
      {"cylinder", MeshBuilder::cylinder("Post", 1.f, 3.f, 12), {1, 1.5f, 1}},
      {"torus", MeshBuilder::torus("Ring", 5.f, 0.5f, 16, 8), {5.5f, 0.5f, 5.5f}},
      {"plane", MeshBuilder::planeGrid("Water", 10.f, 20.f, 4, 8), {5, 0, 10}},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << c.what;
    ASSERT_EQ(m.uvs.size(), m.positions.size()) << c.what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.what;
    ASSERT_GT(m.indices.size(), 0u) << c.what;
    // Starts below any vertex, so the first one replaces it. Only the upper corner is measured.
    Vec3 hi{-1e9f, -1e9f, -1e9f};
    for (Vec3 p : m.positions) hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    EXPECT_NEAR(hi.x, c.extent.x, 1e-4f) << c.what;
    EXPECT_NEAR(hi.y, c.extent.y, 1e-4f) << c.what;
    EXPECT_NEAR(hi.z, c.extent.z, 1e-4f) << c.what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
      // Checked before the indices are used, as the next line reads positions with them.
      ASSERT_LT(std::max({a, b, d}), m.positions.size()) << c.what;
      // Points to the side the winding faces, with a length of twice the triangle's area. It is
      // compared with the sum of the three corner normals, since on a curved shape a single
      // corner's normal leans away from the face.
      Vec3 n = Vec3::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
      EXPECT_GE(Vec3::dot(n, m.normals[a] + m.normals[b] + m.normals[d]), 0.f) << c.what;
      // A sphere's cells close up into a point at each pole: no triangle there.
      EXPECT_GT(n.length(), 1e-4f) << c.what << ": triangle " << i / 3 << " has no area";
    }
  }
}

TEST(RenderKinds, AssetKindsHaveReadableNames) {
  // Called in each test that needs the types, so that any of them can run alone.
  registerRenderTypes();
  EXPECT_EQ(AssetLibrary::kindName(typeid(Texture)), "texture");
  EXPECT_EQ(AssetLibrary::kindName(typeid(Sprite)), "sprite");
  EXPECT_EQ(AssetLibrary::kindName(typeid(Material)), "material");
  EXPECT_EQ(AssetLibrary::kindName(typeid(Mesh)), "mesh");
  EXPECT_EQ(AssetLibrary::kindName(typeid(AnimationClip)), "animation clip");
}

TEST(RenderTypes, ComponentsAreRegisteredWithTheirFields) {
  registerRenderTypes();
  auto& reg = TypeRegistry::global();
  struct Case {
    const char* type;
    const char* field;
  };
  // Types and fields are looked up by their spelling, so a renamed or dropped registration shows
  // up here and not when compiling.
  for (Case c :
       {Case{"MeshRenderer", "sharedMaterial"}, Case{"Camera", "fieldOfView"},
        Case{"Light", "intensity"}, Case{"Animation", "clips"}, Case{"LineDrawer", "positions"}}) {
    const TypeInfo* t = reg.find(c.type);
    // Has to stop the test: the next line goes through the pointer.
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_NE(t->field(c.field), nullptr) << c.type << "." << c.field;
  }
}

}  // namespace
