// Every mesh is drawable: triangles over valid indices, unit normals facing out, and
// sizes that fit the colliders the scenes give them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "assets/gen/GameArt.h"
#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "tests/art/AssetDoc.h"

namespace rw {
namespace {

struct Bounds {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  Vec3 size() const { return hi - lo; }
};

Bounds boundsOf(const Mesh& m) {
  Bounds b;
  for (const Vec3& p : m.positions) {
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  }
  return b;
}

Vec3 meanColour(const Mesh& m) {
  Vec3 sum{};
  for (const Color& c : m.colors) sum += Vec3{c.r, c.g, c.b};
  return m.colors.empty() ? sum : sum / float(m.colors.size());
}

// How far a colour is from the nearest vertex colour of a mesh.
float paletteDistance(const Mesh& m, const Color& c) {
  float best = 1e9f;
  for (const Color& p : m.colors)
    best = std::min(best, Vec3::distance(Vec3{p.r, p.g, p.b}, Vec3{c.r, c.g, c.b}));
  return best;
}

class MeshArtTest : public ::testing::Test {
 protected:
  void SetUp() override { installGameArt(engine); }
  std::shared_ptr<Mesh> mesh(const std::string& name) { return engine.assets().find<Mesh>(name); }
  Engine engine;
};

void expectDrawable(const Mesh& m) {
  const std::string& name = m.name();
  ASSERT_GE(m.indices.size(), 3u) << name;
  EXPECT_EQ(m.indices.size() % 3, 0u) << name;
  for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << name;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
  for (const Vec3& n : m.normals) ASSERT_NEAR(n.length(), 1.f, 1e-3f) << name;
  for (const Vec3& p : m.positions)
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << name;
  EXPECT_TRUE(m.uvs.empty() || m.uvs.size() == m.positions.size()) << name;
  EXPECT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size()) << name;
}

TEST_F(MeshArtTest, EveryMeshHasTrianglesUnitNormalsAndMatchingAttributes) {
  for (const auto& name : test::AssetDoc::load().names("Meshes")) {
    auto m = mesh(name);
    ASSERT_NE(m, nullptr) << name;
    expectDrawable(*m);
    if (m->coarse) expectDrawable(*m->coarse);
  }
}

// What a course shows by the dozen, or far off, is drawn from coarser stand-ins when small:
// each keeps its mesh's size and colours with far fewer triangles, and the fences and
// islands that line the horizon have a far cut of a few triangles more. A far cut is cards
// and bare solids, so its vertices share out the colours differently from the mesh's: it
// is held to the mesh's colours, the coarse cut to its mean colour as well.
TEST_F(MeshArtTest, SceneryHasCoarserStandInsOfTheSameShape) {
  struct Case {
    const char* name;
    int cuts;  // the mesh and its stand-ins
  };
  const Case cases[] = {
      {"island0", 3},        {"island1", 3}, {"island2", 3},    {"island3", 3}, {"rock0", 3},
      {"rock1", 3},          {"rock2", 3},   {"palm_tree", 3},  {"buoy", 3},    {"buoy_yellow", 3},
      {"boundary_fence", 3}, {"ring", 2},    {"finish_gate", 2}};
  for (const Case& c : cases) {
    auto m = mesh(c.name);
    const Bounds full = boundsOf(*m);
    const float tolerance = 0.1f * full.size().length();
    int cuts = 1;
    for (const Mesh* finer = m.get(); finer->coarse; finer = finer->coarse.get(), ++cuts) {
      const Mesh& cut = *finer->coarse;
      SCOPED_TRACE(cut.name());
      EXPECT_LT(cut.indices.size() * 2, finer->indices.size()) << "under half";
      if (cut.coarse) {
        EXPECT_LT(cut.coarseBelow, finer->coarseBelow) << "its stand-in only when smaller still";
      }
      const Bounds b = boundsOf(cut);
      EXPECT_LT(Vec3::distance(full.lo, b.lo), tolerance);
      EXPECT_LT(Vec3::distance(full.hi, b.hi), tolerance);
      if (finer == m.get()) {
        EXPECT_LT(Vec3::distance(meanColour(*m), meanColour(cut)), 0.12f);
      }
      float worst = 0;
      for (const Color& col : cut.colors) worst = std::max(worst, paletteDistance(*m, col));
      EXPECT_LT(worst, 0.1f) << "a colour the mesh does not have";
    }
    EXPECT_EQ(cuts, c.cuts) << c.name;
  }
}

TEST_F(MeshArtTest, RoundedShapesHaveNormalsFacingOut) {
  for (const char* name :
       {"rock0", "rock1", "rock2", "buoy", "explosion", "jetski_hull", "bullet"}) {
    auto m = mesh(name);
    Vec3 centre{};
    for (const Vec3& p : m->positions) centre += p;
    centre = centre / float(m->positions.size());
    size_t out = 0;
    for (size_t i = 0; i < m->positions.size(); ++i)
      if (Vec3::dot(m->normals[i], m->positions[i] - centre) > 0) ++out;
    EXPECT_GT(float(out), 0.8f * float(m->positions.size())) << name;
  }
}

TEST_F(MeshArtTest, TheRingsTubeFacesAwayFromItsCore) {
  auto m = mesh("ring");
  for (size_t i = 0; i < m->positions.size(); ++i) {
    const Vec3 p = m->positions[i];
    const Vec3 core = Vec3{p.x, p.y, 0}.normalized() * 2.8f;  // the tube's centre line
    ASSERT_GT(Vec3::dot(m->normals[i], p - core), 0.f);
  }
}

TEST_F(MeshArtTest, GroundAndWaterFaceUp) {
  for (const char* name : {"terrain_tile", "hills_tile", "water", "water_sea"}) {
    auto m = mesh(name);
    size_t up = 0;
    for (const Vec3& n : m->normals) up += n.y > 0 ? 1 : 0;
    EXPECT_GT(float(up), 0.85f * float(m->normals.size())) << name;
  }
}

// Laid edge to edge, a copy's first row meets the last row of the copy before it: the
// two must agree in height, slope and colour, or the join shows as a hard line.
TEST_F(MeshArtTest, TheRepeatingHillsMeetTheirOwnCopiesWithoutASeam) {
  auto m = mesh("hills_tile");
  const float half = boundsOf(*m).size().x * 0.5f;
  std::map<std::pair<int, int>, size_t> at;  // vertex by whole-metre grid position
  for (size_t i = 0; i < m->positions.size(); ++i)
    at[{int(std::lround(m->positions[i].x)), int(std::lround(m->positions[i].z))}] = i;
  const int edge = int(std::lround(half));
  int pairs = 0;
  for (const auto& [key, i] : at) {
    for (bool alongX : {true, false}) {
      if ((alongX ? key.first : key.second) != -edge) continue;
      const auto other = alongX ? std::pair{edge, key.second} : std::pair{key.first, edge};
      ASSERT_EQ(at.count(other), 1u);
      const size_t j = at.at(other);
      EXPECT_NEAR(m->positions[i].y, m->positions[j].y, 1e-3f);
      EXPECT_NEAR(Vec3::dot(m->normals[i], m->normals[j]), 1.f, 1e-4f);
      EXPECT_NEAR(m->colors[i].g, m->colors[j].g, 1e-3f);
      ++pairs;
    }
  }
  EXPECT_EQ(pairs, 2 * 81);
  // Hills, not a plain: the seam test means nothing on flat ground.
  EXPECT_GT(boundsOf(*m).size().y, 20.f);
  // Where four copies meet, the ground is flat for an airfield.
  EXPECT_NEAR(m->positions[at.at({edge, edge})].y, 0.f, 1e-4f);
}

struct SizeCase {
  const char* name;
  Vec3 minSize;
  Vec3 maxSize;
};

// The race's colliders: the craft's hull boxes 1.2 x 1 x 3.2 m, the ring's 8 x 6 m trigger,
// the gate's 16 m trigger; the islands' spheres of about 11 m.
const SizeCase kSizes[] = {
    {"jetski_hull", {1.0f, 0.4f, 2.8f}, {1.3f, 1.0f, 3.2f}},
    {"ring", {5.5f, 5.5f, 0.4f}, {6.5f, 6.5f, 0.8f}},
    {"finish_gate", {15.5f, 8.f, 0.3f}, {18.5f, 12.f, 2.5f}},
    {"boundary_wall", {0.99f, 0.99f, 0.99f}, {1.01f, 1.01f, 1.01f}},
    {"water", {0.99f, 0.f, 0.99f}, {1.01f, 0.01f, 1.01f}},
    {"fighter", {9.f, 1.f, 8.f}, {11.f, 3.5f, 10.5f}},
    {"heli_main_rotor", {9.5f, 0.1f, 9.5f}, {11.f, 0.5f, 11.f}},
    {"crate", {0.99f, 0.99f, 0.99f}, {1.05f, 1.05f, 1.05f}},
};

TEST_F(MeshArtTest, SizesFitTheirColliders) {
  for (const auto& c : kSizes) {
    const Vec3 s = boundsOf(*mesh(c.name)).size();
    EXPECT_GE(s.x, c.minSize.x) << c.name;
    EXPECT_GE(s.y, c.minSize.y) << c.name;
    EXPECT_GE(s.z, c.minSize.z) << c.name;
    EXPECT_LE(s.x, c.maxSize.x) << c.name;
    EXPECT_LE(s.y, c.maxSize.y) << c.name;
    EXPECT_LE(s.z, c.maxSize.z) << c.name;
  }
}

TEST_F(MeshArtTest, IslandsRiseFromTheWaterWithinTheirRadius) {
  for (const char* name : {"island0", "island1", "island2", "island3"}) {
    auto m = mesh(name);
    float top = -1e9f, reach = 0, below = 0;
    for (const Vec3& p : m->positions) {
      top = std::max(top, p.y);
      below = std::min(below, p.y);
      if (p.y > 0.05f) reach = std::max(reach, std::sqrt(p.x * p.x + p.z * p.z));
    }
    EXPECT_GT(top, 1.5f) << name;
    EXPECT_LT(below, -0.5f) << name;  // the beach runs under the water, no floating edge
    EXPECT_LT(reach, 12.5f) << name;
  }
}

TEST_F(MeshArtTest, IslandsShadeFromSandAtTheWaterToGreenOnTop) {
  for (const char* name : {"island0", "island1", "island2", "island3"}) {
    auto m = mesh(name);
    size_t sandyLow = 0, low = 0, greenHigh = 0, high = 0;
    for (size_t i = 0; i < m->positions.size(); ++i) {
      const Color c = m->colors[i];
      if (m->positions[i].y < 0.1f) {
        ++low;
        sandyLow += c.r >= c.g * 0.95f ? 1 : 0;
      } else if (m->positions[i].y > 1.6f) {
        ++high;
        greenHigh += c.g > c.r * 1.2f ? 1 : 0;
      }
    }
    EXPECT_GT(float(sandyLow), 0.9f * float(low)) << name;
    EXPECT_GT(float(greenHigh), 0.4f * float(high)) << name;  // trunks are brown
  }
}

TEST_F(MeshArtTest, TheHullsPaintCoordinatesFoldFromKeelToDeck) {
  auto m = mesh("jetski_hull");
  for (size_t i = 0; i < m->uvs.size(); ++i) {
    ASSERT_GE(m->uvs[i].y, 0.f);
    ASSERT_LE(m->uvs[i].y, 1.f);
  }
  // The lowest point is on the keel (v near 0), the highest on the deck (v near 1).
  size_t lowest = 0, highest = 0;
  for (size_t i = 0; i < m->positions.size(); ++i) {
    if (m->positions[i].y < m->positions[lowest].y) lowest = i;
    if (m->positions[i].y > m->positions[highest].y) highest = i;
  }
  EXPECT_LT(m->uvs[lowest].y, 0.2f);
  EXPECT_GT(m->uvs[highest].y, 0.8f);
}

}  // namespace
}  // namespace rw
