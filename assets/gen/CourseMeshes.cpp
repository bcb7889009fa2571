#include "assets/gen/CourseMeshes.h"

#include <cmath>
#include <optional>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/ArtTable.h"
#include "assets/gen/MeshKit.h"
#include "assets/gen/Palette.h"
#include "platform/render/MeshBuilder.h"

namespace rw {

namespace {

using namespace palette;

// How finely scenery is cut: in full for near views, coarse for the stand-in drawn when
// it is small on screen, far for the few triangles of the few pixels it covers towards the
// horizon (the hundreds of fence floats and the islands that line a course). Every cut
// follows the same shapes and colours.
enum class Cut { Full, Coarse, Far };

// Below which share of the view's height each stand-in is drawn (Mesh::forViewShare); no
// far share, no far cut.
struct CutShares {
  float coarse = Mesh::kCoarseBelow;
  std::optional<float> far;
};

// A mesh made in its cuts, each coarser one the stand-in of the one before.
template <class Make>
std::shared_ptr<Mesh> withCuts(const std::string& name, Make make, CutShares shares = {}) {
  std::shared_ptr<Mesh> full = make(Cut::Full, name);
  std::shared_ptr<Mesh> coarse = make(Cut::Coarse, name + " (coarse)");
  if (shares.far) {
    coarse->coarseBelow = *shares.far;
    coarse->coarse = make(Cut::Far, name + " (far)");
  }
  full->coarseBelow = shares.coarse;
  full->coarse = std::move(coarse);
  return full;
}

// Islands fill much of the view when near and line the horizon in dozens: the full cut only
// close by, the far one from a few hundred metres. Fences are drawn far by the hundred.
constexpr CutShares kIslandShares{0.3f, 0.12f};
constexpr CutShares kFenceShares{Mesh::kCoarseBelow, 0.04f};
constexpr CutShares kSmallSceneryShares{Mesh::kCoarseBelow, 0.03f};

// The glow around the next ring: a flat halo in the ring's plane, brightest over the hoop
// and fading to nothing inside and out (vertex alpha), for an unlit see-through material.
std::shared_ptr<Mesh> makeRingGlow(const std::string& name) {
  auto m = std::make_shared<Mesh>(name);
  const int segments = 48;
  const float radii[3] = {2.2f, 3.0f, 4.1f};
  const float alpha[3] = {0.f, 0.85f, 0.f};
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments);
    for (int k = 0; k < 3; ++k) {
      m->positions.push_back({std::cos(a) * radii[k], std::sin(a) * radii[k], 0});
      m->normals.push_back({0, 0, -1});
      m->colors.push_back(withAlpha(mix(kSun, kWhite, 0.45f), alpha[k]));
    }
  }
  for (uint32_t i = 0; i < uint32_t(segments); ++i)
    for (uint32_t k = 0; k < 2; ++k) {
      const uint32_t a = i * 3 + k, b = a + 3;
      m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

// The beacon over the next ring: three crossed upright sheets of light from the top of
// the hoop up to 40 m, fading as they rise, so the ring reads over islands and far off.
std::shared_ptr<Mesh> makeRingBeacon(const std::string& name) {
  auto m = std::make_shared<Mesh>(name);
  const float bottom = 3.2f, top = 40.f, half = 0.7f;
  const Color low = withAlpha(mix(kSun, kWhite, 0.3f), 0.55f), high = withAlpha(kSun, 0.f);
  for (int sheet = 0; sheet < 3; ++sheet) {
    const float a = kPi * float(sheet) / 3.f;
    const Vec3 side{std::cos(a) * half, 0, std::sin(a) * half};
    const uint32_t first = uint32_t(m->positions.size());
    for (Vec3 p : {Vec3{0, bottom, 0} - side, Vec3{0, bottom, 0} + side, Vec3{0, top, 0} - side,
                   Vec3{0, top, 0} + side})
      m->positions.push_back(p);
    m->colors.insert(m->colors.end(), {low, low, high, high});
    for (int k = 0; k < 4; ++k) m->normals.push_back({-std::sin(a), 0, std::cos(a)});
    m->indices.insert(m->indices.end(),
                      {first, first + 1, first + 2, first + 1, first + 3, first + 2});
  }
  return m;
}

// One drop of thrown water, a low round blob 1 m across; the spray scales it. Six sides
// and four bands (36 triangles): the spray flies dozens at once, the biggest some 40
// pixels across right behind the craft, most a few pixels; one cut for all of them, so
// the lot stays one see-through batch however their depths interleave.
std::shared_ptr<Mesh> makeSprayDrop(const std::string& name) {
  MeshKit kit(name);
  kit.sphere(0.5f, kFoam, {}, 6, 4);
  return kit.build();
}

// The ring ahead is looked for from a hundred metres: coarse only when it is small.
std::shared_ptr<Mesh> makeRing(const std::string& name) {
  return withCuts(name,
                  [](Cut cut, const std::string& cutName) {
                    MeshKit kit(cutName);
                    // Upright, facing +Z: the craft passes through along its axis.
                    const bool full = cut == Cut::Full;
                    kit.add(*MeshBuilder::torus("part", 2.8f, 0.32f, full ? 48 : 20, full ? 14 : 6),
                            Color::white(), {{}, Quat::euler(90, 0, 0)});
                    return kit.build();
                  },
                  {0.1f, {}});
}

// A palm: a leaning, tapering trunk with rings, drooping fronds and coconuts.
void addPalm(MeshKit& kit, Vec3 base, float height, float leanDeg, float turnDeg, uint32_t seed,
             Cut cut) {
  const bool full = cut == Cut::Full;
  ArtRandom rnd(seed);
  const Quat turn = Quat::euler(0, turnDeg, 0);
  if (cut == Cut::Far) {
    // A trunk card and a crown of two crossed cards.
    const Vec3 top = base + turn * Vec3{0, height, std::sin(leanDeg * kDeg2Rad) * height};
    const Vec3 side = turn * Vec3{1, 0, 0}, across = turn * Vec3{0, 0, 1};
    kit.card({base - side * 0.2f, base + side * 0.2f, top + side * 0.12f, top - side * 0.12f},
             kTrunk);
    for (Vec3 d : {side, across})
      kit.card({top - d * 2.6f + Vec3{0, -1.1f, 0}, top + Vec3{0, -0.5f, 0},
                top + d * 2.6f + Vec3{0, -1.1f, 0}, top + Vec3{0, 0.5f, 0}},
               mix(kLeaf, kGrass, 0.3f));
    return;
  }
  Vec3 prev = base;
  const int parts = full ? 7 : 3;
  for (int i = 1; i <= parts; ++i) {
    const float t = float(i) / float(parts);
    const float bend = std::sin(leanDeg * kDeg2Rad) * height * t * t;
    const Vec3 p = base + turn * Vec3{0, height * t, bend};
    const float r = 0.22f - 0.1f * t;
    kit.rod(prev, p, r, i % 2 ? kTrunk : shade(kTrunk, 0.82f), full ? 8 : 5);
    prev = p;
  }
  const Vec3 top = prev;
  for (int i = 0; full && i < 3; ++i)
    kit.sphere(0.16f, shade(kTrunk, 0.6f),
               {top + Quat::euler(0, 120.f * float(i), 0) * Vec3{0.18f, -0.15f, 0}}, 8, 6);
  const int fronds = 7, panels = full ? 4 : 2;
  for (int f = 0; f < fronds; ++f) {
    const float yaw = 360.f * float(f) / float(fronds) + rnd.range(-12, 12);
    const Quat dir = Quat::euler(0, yaw, 0);
    const float len = rnd.range(2.2f, 2.9f);
    const Color leaf = mix(kLeaf, kGrass, rnd.range(0.f, 0.6f));
    // Each frond is a chain of flat leaf panels arching up then down.
    Vec3 a = top;
    for (int s = 1; s <= panels; ++s) {
      const float t = float(s) / float(panels);
      const Vec3 b = top + dir * Vec3{0, 0.5f * t - 1.4f * t * t, len * t};
      const float w0 = 0.45f * std::sin(kPi * (t - 0.25f) * 0.9f + 0.3f);
      const float w1 = 0.45f * std::sin(kPi * t * 0.9f + 0.3f) * (1.f - 0.6f * t);
      const Vec3 side = dir * Vec3{1, 0, 0};
      kit.panel({a - side * w0, a + side * w0, b + side * w1, b - side * w1},
                s % 2 ? leaf : shade(leaf, 0.88f));
      a = b;
    }
  }
}

std::shared_ptr<Mesh> makePalm(const std::string& name) {
  return withCuts(
      name,
      [](Cut cut, const std::string& cutName) {
        MeshKit kit(cutName);
        addPalm(kit, {}, 6.f, 14.f, 0.f, ArtRandom::seedOf("palm_tree"), cut);
        return kit.build();
      },
      kSmallSceneryShares);
}

struct IslandStyle {
  float radius;
  float height;
  int palms;
  uint32_t seed;
};

// An island of radius `radius` at the waterline: a noisy dome whose beach slopes into
// the water, coloured from wet sand through dry sand to grass.
std::shared_ptr<Mesh> makeIsland(const IslandStyle& st, const std::string& name, Cut cut) {
  const bool full = cut == Cut::Full;
  MeshKit kit(name);
  Mesh& m = kit.mesh();
  const int rings = full ? 18 : cut == Cut::Coarse ? 8 : 4;
  const int segs = full ? 56 : cut == Cut::Coarse ? 24 : 12;
  auto radiusAt = [&](float angle) {
    return st.radius * (0.82f + 0.36f * ArtRandom::noise2(std::cos(angle) * 1.3f + 5.f,
                                                          std::sin(angle) * 1.3f + 5.f, st.seed));
  };
  auto heightAt = [&](float r01, float x, float z) {
    // r01 is 0 at the centre, 1 at the waterline and 1.3 at the beach's foot.
    const float dome = std::pow(std::max(0.f, 1.f - r01 * r01), 1.2f);
    const float bumps = ArtRandom::fractal2(x * 0.12f, z * 0.12f, st.seed + 7u, 3) - 0.5f;
    const float beach = r01 > 1.f ? -(r01 - 1.f) * 6.f : 0.f;
    return st.height * dome * (0.8f + 0.6f * bumps) + 0.35f * (1.f - r01) + beach;
  };
  m.positions.push_back({0, heightAt(0, 0, 0), 0});
  for (int j = 1; j <= rings; ++j)
    for (int i = 0; i < segs; ++i) {
      const float a = 2.f * kPi * float(i) / float(segs);
      const float r01 = 1.3f * float(j) / float(rings);
      const float r = radiusAt(a) * r01;
      const float x = r * std::cos(a), z = r * std::sin(a);
      m.positions.push_back({x, heightAt(r01, x, z), z});
    }
  auto at = [&](int j, int i) {
    return j == 0 ? 0u : static_cast<uint32_t>(1 + (j - 1) * segs + ((i + segs) % segs));
  };
  for (int i = 0; i < segs; ++i) m.indices.insert(m.indices.end(), {0, at(1, i + 1), at(1, i)});
  for (int j = 1; j < rings; ++j)
    for (int i = 0; i < segs; ++i)
      m.indices.insert(m.indices.end(), {at(j, i), at(j, i + 1), at(j + 1, i), at(j, i + 1),
                                         at(j + 1, i + 1), at(j + 1, i)});
  MeshKit::smoothNormals(m);
  for (const Vec3& p : m.positions) {
    m.uvs.push_back({p.x / (2.f * st.radius) + 0.5f, p.z / (2.f * st.radius) + 0.5f});
    const float grain = ArtRandom::noise2(p.x * 0.8f, p.z * 0.8f, st.seed + 3u);
    Color c;
    if (p.y < 0.15f)
      c = mix(kWetSand, kSand, clamp01((p.y + 1.f) / 1.15f));
    else if (p.y < 1.0f)
      c = mix(kSand, kGrass, clamp01((p.y - 0.55f) / 0.45f));
    else
      c = mix(kGrass, kLeaf, clamp01((p.y - 1.f) / (st.height + 0.01f)) * 0.8f);
    m.colors.push_back(shade(c, 0.92f + 0.16f * grain));
  }
  ArtRandom rnd(st.seed);
  for (int p = 0; p < st.palms; ++p) {
    const float a = rnd.range(0, 2 * kPi), r = rnd.range(0.1f, 0.45f) * st.radius;
    const float x = r * std::cos(a), z = r * std::sin(a);
    const float height = rnd.range(5.f, 7.5f), lean = rnd.range(8, 22), turn = rnd.range(0, 360);
    addPalm(kit, {x, heightAt(r / st.radius, x, z) - 0.2f, z}, height, lean, turn, rnd.next(), cut);
  }
  const int bushSegments = full ? 10 : cut == Cut::Coarse ? 6 : 4;
  const int bushRings = full ? 6 : cut == Cut::Coarse ? 4 : 2;
  for (int b = 0; b < st.palms + 2; ++b) {
    const float a = rnd.range(0, 2 * kPi), r = rnd.range(0.2f, 0.6f) * st.radius;
    const float x = r * std::cos(a), z = r * std::sin(a);
    const float s = rnd.range(0.7f, 1.3f);
    kit.sphere(1.f, mix(kLeaf, kGrass, rnd.unit() * 0.5f),
               {{x, heightAt(r / st.radius, x, z) + 0.2f * s, z},
                Quat::identity(),
                {1.1f * s, 0.7f * s, 1.f * s}},
               bushSegments, bushRings);
  }
  return kit.build();
}

std::shared_ptr<Mesh> makeIslandByName(const std::string& name) {
  static const IslandStyle styles[] = {
      {10.f, 3.0f, 2, 11u}, {10.f, 4.5f, 3, 23u}, {10.f, 2.2f, 1, 37u}, {10.f, 5.5f, 4, 41u}};
  const IslandStyle& style = styles[name.back() - '0'];
  return withCuts(
      name, [&](Cut cut, const std::string& cutName) { return makeIsland(style, cutName, cut); },
      kIslandShares);
}

// A boulder: a lumpy sphere, flattened where it sits, darker and wetter near the water.
std::shared_ptr<Mesh> makeRock(uint32_t seed, const std::string& name, Cut cut) {
  auto m = cut == Cut::Full     ? MeshBuilder::sphere(name, 1.f, 22, 14)
           : cut == Cut::Coarse ? MeshBuilder::sphere(name, 1.f, 10, 7)
                                : MeshBuilder::sphere(name, 1.f, 6, 4);
  for (Vec3& p : m->positions) {
    const Vec3 d = p.normalized();
    const float lump =
        ArtRandom::fractal3(d.x * 1.6f + 3.f, d.y * 1.6f + 3.f, d.z * 1.6f + 3.f, seed, 4);
    Vec3 q = d * (0.7f + 0.6f * lump);
    q = Vec3::scale(q, {1.6f, 1.1f, 1.3f});
    if (q.y < -0.35f) q.y = -0.35f - (q.y + 0.35f) * 0.15f;
    p = q;
  }
  MeshKit::smoothNormals(*m);
  m->colors.clear();
  for (const Vec3& p : m->positions) {
    const float grain = ArtRandom::fractal3(p.x * 2.f, p.y * 2.f, p.z * 2.f, seed + 5u, 2);
    Color c = mix(kRockDark, kRock, clamp01(0.35f + grain * 0.7f));
    if (p.y > 0.6f) c = mix(c, kOlive, 0.25f);
    if (p.y < 0.0f) c = shade(c, 0.75f);
    m->colors.push_back(c);
  }
  return m;
}

std::shared_ptr<Mesh> makeRockByName(const std::string& name) {
  const uint32_t seed = ArtRandom::seedOf(name.c_str());
  return withCuts(
      name, [&](Cut cut, const std::string& cutName) { return makeRock(seed, cutName, cut); },
      kSmallSceneryShares);
}

std::shared_ptr<Mesh> makeBuoy(Color main, Color band, const std::string& name, Cut cut) {
  const bool full = cut == Cut::Full, far = cut == Cut::Far;
  const int round = full ? 20 : far ? 4 : 8;
  MeshKit kit(name);
  kit.lathe({{0.0f, -0.45f}, {0.3f, -0.42f}, {0.45f, -0.2f}, {0.46f, 0.1f}}, main, {}, round);
  kit.lathe({{0.46f, 0.1f}, {0.44f, 0.32f}}, band, {}, round);
  kit.lathe({{0.44f, 0.32f}, {0.3f, 0.7f}, {0.16f, 0.95f}, {0.0f, 1.0f}}, main, {}, round);
  kit.rod({0, 0.95f, 0}, {0, 1.4f, 0}, 0.04f, kInk, far ? 3 : full ? 8 : 4);
  if (far) return kit.build();  // the lamp and the rim are under a pixel
  kit.sphere(0.1f, kSun, {{0, 1.45f, 0}}, full ? 10 : 5, full ? 6 : 3);
  kit.cylinder(0.5f, 0.06f, shade(kInk, 1.5f), {{0, 0.1f, 0}}, full ? 24 : 8);
  return kit.build();
}

std::shared_ptr<Mesh> makeBuoyRed(const std::string& name) {
  return withCuts(
      name,
      [](Cut cut, const std::string& cutName) { return makeBuoy(kCoral, kWhite, cutName, cut); },
      kSmallSceneryShares);
}
std::shared_ptr<Mesh> makeBuoyYellow(const std::string& name) {
  return withCuts(
      name, [](Cut cut, const std::string& cutName) { return makeBuoy(kSun, kInk, cutName, cut); },
      kSmallSceneryShares);
}

// The gate stands at the far end of the course for most of a race: its coarse cut keeps the
// stripes and the chequer (as thin panels) without the round detail.
std::shared_ptr<Mesh> makeGate(Cut cut, const std::string& name) {
  const bool full = cut == Cut::Full;
  MeshKit kit(name);
  const float half = 8.f, top = 8.6f;
  for (float side : {-1.f, 1.f}) {
    const float x = side * half;
    kit.cylinder(1.f, 0.9f, kOrange, {{x, 0.1f, 0}}, full ? 20 : 6);
    if (full) kit.cylinder(1.05f, 0.12f, kWhite, {{x, 0.45f, 0}}, 20);
    for (int s = 0; s < 8; ++s)
      kit.cylinder(0.38f, 1.0f, s % 2 ? kCoral : kWhite, {{x, 0.5f + float(s) + 0.5f, 0}},
                   full ? 14 : 6);
    if (full) {
      kit.rod({x, top, 0}, {x, top + 2.2f, 0}, 0.05f, kInk, 6);
      kit.sphere(0.12f, kSun, {{x, top + 2.25f, 0}}, 8, 6);
    }
    kit.panel({{x, top + 2.1f, 0}, {x - side * 1.7f, top + 1.65f, 0}, {x, top + 1.2f, 0}},
              side < 0 ? kSun : kLime);
  }
  // The banner: a chequered band with a white frame, readable from both sides.
  const int cols = 20, rows = 2;
  const float bw = 2.f * half - 0.8f, cell = bw / float(cols), bh = 1.4f;
  kit.box({bw + 0.3f, 0.16f, 0.42f}, kWhite, {{0, top - bh - 0.08f, 0}});
  kit.box({bw + 0.3f, 0.16f, 0.42f}, kWhite, {{0, top + 0.08f, 0}});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const float x = -bw * 0.5f + cell * (float(c) + 0.5f);
      const float y = top - bh + (bh / float(rows)) * (float(r) + 0.5f);
      const Color ink = (r + c) % 2 ? kInk : kWhite;
      const float w = cell * 0.5f, h = bh / float(rows) * 0.5f;
      if (full)
        kit.box({cell, bh / float(rows), 0.3f}, ink, {{x, y, 0}});
      else
        kit.panel({{x - w, y - h, 0}, {x + w, y - h, 0}, {x + w, y + h, 0}, {x - w, y + h, 0}},
                  ink);
    }
  return kit.build();
}

std::shared_ptr<Mesh> makeGateByName(const std::string& name) { return withCuts(name, makeGate); }

// A unit block (1 m each way, centred) banded along its height, to be scaled to a wall.
std::shared_ptr<Mesh> makeWall(const std::string& name) {
  MeshKit kit(name);
  kit.box({1, 0.84f, 1}, kConcrete, {{0, -0.08f, 0}});
  kit.box({1.002f, 0.06f, 1.002f}, kWhite, {{0, 0.37f, 0}});
  kit.box({1.f, 0.1f, 1.f}, kCoral, {{0, 0.45f, 0}});
  return kit.build();
}

// A 10 m floating barrier along X: a chain of red and white floats on a rope with posts.
// Courses line their edges with hundreds of these, so the coarse cut is plain blocks and
// the far one cards.
std::shared_ptr<Mesh> makeFence(Cut cut, const std::string& name) {
  const bool full = cut == Cut::Full;
  MeshKit kit(name);
  const int floats = 10;
  if (cut == Cut::Far) {
    // A dashed red and white line a few pixels high: the floats and the posts as cards.
    for (int i = 0; i < floats; ++i) {
      const float x = -4.5f + float(i);
      kit.card(
          {{x - 0.4f, -0.1f, 0}, {x + 0.4f, -0.1f, 0}, {x + 0.4f, 0.4f, 0}, {x - 0.4f, 0.4f, 0}},
          i % 2 ? kWhite : kCoral);
    }
    for (float x : {-5.f, 0.f, 5.f})
      kit.card({{x - 0.08f, -0.5f, 0},
                {x + 0.08f, -0.5f, 0},
                {x + 0.08f, 1.3f, 0},
                {x - 0.08f, 1.3f, 0}},
               kWhite);
    return kit.build();
  }
  for (int i = 0; i < floats; ++i) {
    const float x = -4.5f + float(i);
    const Color c = i % 2 ? kWhite : kCoral;
    if (full)
      kit.sphere(1.f, c, {{x, 0.15f, 0}, Quat::identity(), {0.45f, 0.3f, 0.3f}}, 12, 8);
    else
      kit.box({0.8f, 0.5f, 0.5f}, c, {{x, 0.15f, 0}});
  }
  if (full) kit.rod({-5, 0.15f, 0}, {5, 0.15f, 0}, 0.03f, kInk, 6);
  for (float x : {-5.f, 0.f, 5.f}) {
    if (full) {
      kit.rod({x, -0.5f, 0}, {x, 1.3f, 0}, 0.08f, kWhite, 8);
      kit.sphere(0.12f, kCoral, {{x, 1.35f, 0}}, 8, 6);
    } else {
      kit.box({0.16f, 1.8f, 0.16f}, kWhite, {{x, 0.4f, 0}});
    }
  }
  if (full)
    kit.rod({-5, 1.0f, 0}, {5, 1.0f, 0}, 0.025f, kInk, 6);
  else
    kit.box({10.f, 0.05f, 0.05f}, kInk, {{0, 1.0f, 0}});
  return kit.build();
}

std::shared_ptr<Mesh> makeFenceByName(const std::string& name) {
  return withCuts(name, makeFence, kFenceShares);
}

std::shared_ptr<Mesh> makeWater(const std::string& name) {
  // The waves lift its vertices; 48 cells a side keep the swell and its light on a
  // course's length for a fifth of the triangles a race frame may draw.
  return MeshBuilder::planeGrid(name, 1.f, 1.f, 48, 48);
}

std::shared_ptr<Mesh> makeSea(const std::string& name) {
  // Under the course's water, seen only past its edges and far off.
  return MeshBuilder::planeGrid(name, 1000.f, 1000.f, 32, 32);
}

// The lamp of a start light: a post with a dark housing and a hood; the lens is its own
// mesh so its material can glow alone.
std::shared_ptr<Mesh> makeLamp(const std::string& name) {
  MeshKit kit(name);
  kit.rod({0, -2.5f, 0}, {0, 0, 0}, 0.08f, shade(kInk, 1.5f), 10);
  kit.box({0.9f, 0.9f, 0.5f}, kInk, {{0, 0.4f, 0}});
  kit.box({0.95f, 0.08f, 0.35f}, shade(kInk, 1.4f), {{0, 0.86f, 0.35f}});
  kit.box({0.08f, 0.7f, 0.3f}, shade(kInk, 1.4f), {{-0.46f, 0.4f, 0.35f}});
  kit.box({0.08f, 0.7f, 0.3f}, shade(kInk, 1.4f), {{0.46f, 0.4f, 0.35f}});
  return kit.build();
}

std::shared_ptr<Mesh> makeLens(const std::string& name) {
  MeshKit kit(name);
  kit.sphere(1.f, Color::white(), {{0, 0.4f, 0.25f}, Quat::identity(), {0.34f, 0.34f, 0.14f}}, 20,
             10);
  return kit.build();
}

// The garage's turntable: a round platform with a bright rim and spokes of light.
std::shared_ptr<Mesh> makeTurntable(const std::string& name) {
  MeshKit kit(name);
  kit.lathe({{0, 0}, {3.4f, 0}, {3.5f, 0.1f}, {3.5f, 0.25f}, {3.3f, 0.3f}, {0, 0.3f}},
            shade(kSteel, 0.55f), {}, 48);
  kit.lathe({{3.3f, 0.3f}, {3.32f, 0.34f}, {3.0f, 0.34f}, {2.98f, 0.3f}}, kSun, {}, 48);
  for (int i = 0; i < 12; ++i)
    kit.box({0.08f, 0.02f, 2.6f}, i % 2 ? kSeaShallow : kWhite,
            {{0, 0.31f, 0}, Quat::euler(0, 15.f * float(i), 0)});
  kit.cylinder(0.5f, 0.04f, kSun, {{0, 0.32f, 0}}, 24);
  return kit.build();
}

const ArtTable<Mesh>& table() {
  static const ArtTable<Mesh> t({{"ring", makeRing},
                                 {"ring_glow", makeRingGlow},
                                 {"ring_beacon", makeRingBeacon},
                                 {"spray_drop", makeSprayDrop},
                                 {"finish_gate", makeGateByName},
                                 {"island0", makeIslandByName},
                                 {"island1", makeIslandByName},
                                 {"island2", makeIslandByName},
                                 {"island3", makeIslandByName},
                                 {"rock0", makeRockByName},
                                 {"rock1", makeRockByName},
                                 {"rock2", makeRockByName},
                                 {"buoy", makeBuoyRed},
                                 {"buoy_yellow", makeBuoyYellow},
                                 {"boundary_wall", makeWall},
                                 {"boundary_fence", makeFenceByName},
                                 {"water", makeWater},
                                 {"water_sea", makeSea},
                                 {"start_light", makeLamp},
                                 {"start_light_lens", makeLens},
                                 {"garage_floor", makeTurntable},
                                 {"palm_tree", makePalm}});
  return t;
}

}  // namespace

std::shared_ptr<Mesh> CourseMeshes::make(const std::string& name) { return table().make(name); }
std::vector<std::string> CourseMeshes::names() { return table().names(); }

}  // namespace rw
