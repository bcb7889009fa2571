/*
 * Builds aircraft, airfield and prop meshes in code from simple solids, outlines and noise. A
 * request by name goes to a table that pairs each name with a maker function. Most makers add
 * coloured parts to a MeshKit and build them into one mesh; the two landscape tiles and the
 * explosion instead move the points of a ready-made grid or sphere, then push one colour per
 * point. Where parts overlap, the one meant to show is made slightly larger or set slightly
 * further out, so their surfaces do not coincide.
 */
#include "assets/gen/AirMeshes.h"

#include <cmath>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/ArtTable.h"
#include "assets/gen/MeshKit.h"
#include "assets/gen/Palette.h"
#include "platform/render/MeshBuilder.h"

namespace rw {

namespace {

using namespace palette;

// Lathed about Y, then laid along +Z.
const Quat kAlongZ = Quat::euler(90, 0, 0);

// The colours that tell one fighter from another. `body` covers the fuselage, wings and
// tailplanes, `belly` the plate underneath and, darkened, the two side cylinders, and `accent` the
// nose, wing tips and fins. Callers fill it by position, so the field order matters.
struct Livery {
  Color body;
  Color belly;
  Color accent;
};

// Both fighters share this shape and differ in colours alone. The nose points along +Z. The
// fuselage's scale of 0.8 acts on the profile before it is laid down, so it flattens the height:
// the widest ring, radius 0.75, becomes 1.5 wide and 1.2 tall.
std::shared_ptr<Mesh> makeFighter(const Livery& l, const std::string& name) {
  MeshKit kit(name);
  // Fuselage from the tail pipe (-4.5) to the nose (+4.5), lathed along the length.
  kit.lathe({{0.45f, -4.6f},
             {0.62f, -4.2f},
             {0.72f, -2.5f},
             {0.75f, 0.0f},
             {0.68f, 1.8f},
             {0.5f, 3.2f},
             {0.25f, 4.2f},
             {0.0f, 4.7f}},
            l.body, {{0, 0, 0}, kAlongZ, {1, 1, 0.8f}}, 20);
  // The coloured nose ends at 4.76 once shifted by 0.01, just past the fuselage's 4.7, so it
  // covers the tip instead of flickering against it.
  kit.lathe({{0.0f, 4.0f}, {0.22f, 4.25f}, {0.0f, 4.75f}}, l.accent,
            {{0, 0, 0.01f}, kAlongZ, {1, 1, 0.8f}}, 16);
  // The canopy is a stretched sphere centred about level with the fuselage's top, so its lower
  // half is buried and the upper half shows as a bubble.
  kit.sphere(1.f, shade(kSky, 0.45f), {{0, 0.55f, 1.6f}, Quat::identity(), {0.42f, 0.38f, 1.3f}},
             16, 10);
  kit.cylinder(0.5f, 0.4f, kInk, {{0, 0, -4.7f}, kAlongZ}, 16);
  // Swept wings and tailplanes, flat in XZ (the slab's outline is (x, z)).
  const Quat flat = Quat::euler(90, 0, 0);
  // Each outline is written once for the +X side; a scale of -1 in x gives the other wing. The
  // cylinders are symmetrical in themselves, so they are placed with `side` instead.
  for (float side : {-1.f, 1.f}) {
    const Vec3 mirror{side, 1, 1};
    kit.slab({{0.4f, 1.2f}, {5.f, -1.6f}, {5.f, -2.3f}, {0.4f, -2.6f}}, 0.14f, l.body,
             {{0, -0.1f, 0}, flat, mirror});
    // The tip is 0.16 thick over a wing of 0.14 and reaches 5.05 instead of 5, so its colour wraps
    // the end of the wing.
    kit.slab({{4.6f, -1.4f}, {5.05f, -1.65f}, {5.05f, -2.35f}, {4.6f, -2.3f}}, 0.16f, l.accent,
             {{0, -0.1f, 0}, flat, mirror});
    kit.slab({{0.4f, -3.2f}, {2.4f, -4.3f}, {2.4f, -4.8f}, {0.4f, -4.8f}}, 0.1f, l.body,
             {{0, 0, 0}, flat, mirror});
    kit.cylinder(0.35f, 1.6f, shade(l.belly, 0.8f), {{side * 0.75f, -0.25f, 0.6f}, kAlongZ}, 12);
  }
  // Twin fins, canted out, in the YZ plane (outline (z, y) turned about Y).
  for (float side : {-1.f, 1.f})
    kit.slab({{-2.6f, 0.3f}, {-4.6f, 2.4f}, {-5.f, 2.4f}, {-4.8f, 0.3f}}, 0.1f, l.accent,
             {{side * 0.45f, 0.1f, 0}, Quat::euler(0, 0, side * 12.f) * Quat::euler(0, -90, 0)});
  kit.box({0.9f, 0.12f, 4.f}, l.belly, {{0, -0.62f, -0.5f}});
  return kit.build();
}

std::shared_ptr<Mesh> makePlayerFighter(const std::string& name) {
  return makeFighter({kSteel, shade(kSteel, 0.75f), kSky}, name);
}
std::shared_ptr<Mesh> makeEnemyFighter(const std::string& name) {
  return makeFighter({shade(kRockDark, 1.2f), kInk, kCoral}, name);
}

// A 500 m square of rolling hills that meets its neighbours at height 0 along the edges.
std::shared_ptr<Mesh> makeTerrain(const std::string& name) {
  const float size = 500.f;
  const int cells = 80;
  // 80 cells over 500 m put a point every 6.25 m. The code below counts on x and z running from
  // -250 to 250 about the centre.
  auto m = MeshBuilder::planeGrid(name, size, size, cells, cells);
  const uint32_t seed = 91u;
  for (Vec3& p : m->positions) {
    // Both are 1 at the centre and 0 on the border. The factor 5 brings `edge` to 1 within 50 m of
    // the border: at x = 225, ex is 0.1 and `edge` 0.5, so hills there keep a quarter of their
    // height.
    const float ex = 1.f - std::abs(p.x) / (size * 0.5f), ez = 1.f - std::abs(p.z) / (size * 0.5f);
    const float edge = clamp01(std::min(ex, ez) * 5.f);
    const float hills = ArtRandom::fractal2(p.x * 0.006f + 10.f, p.z * 0.006f + 10.f, seed, 5);
    // Noise below 0.35 becomes level ground. Away from the border, 0.75 gives 0.4 * 90 = 36 m.
    p.y = std::max(0.f, hills - 0.35f) * 90.f * edge * edge;
  }
  // Must follow the height change and precede the colouring, which reads the slope from the
  // normals.
  MeshKit::smoothNormals(*m);
  for (size_t i = 0; i < m->positions.size(); ++i) {
    const Vec3& p = m->positions[i];
    const float steep = 1.f - m->normals[i].y;
    const float grain = ArtRandom::noise2(p.x * 0.08f, p.z * 0.08f, seed + 2u);
    Color c = mix(kGrass, kLeaf, clamp01(p.y / 25.f));
    // Height and slope add up. Level ground starts turning to rock at 28 m and is all rock at 38
    // m; a normal with y = 0.75 adds 0.5, which starts it 5 m lower. White is laid last, from 42 m
    // to 48 m, so it covers the rock.
    c = mix(c, kRock, clamp01((p.y - 28.f) / 10.f + steep * 2.f));
    c = mix(c, kWhite, clamp01((p.y - 42.f) / 6.f));
    m->colors.push_back(shade(c, 0.9f + 0.2f * grain));
  }
  return m;
}

// A 500 m square of rolling hills that repeats: laid edge to edge, copies meet in height,
// slope and colour, so a field of them shows no seam. Its corners (where four copies
// meet) sink into a flat basin wide enough for an airfield.
std::shared_ptr<Mesh> makeHills(const std::string& name) {
  const float size = 500.f;
  const int cells = 80;
  const uint32_t seed = 91u;
  const float basinFlat = 75.f, basinRim = 160.f;  // metres from the corner
  // Turns metres into tile units: -250 becomes 0 and 250 becomes 1. Samples beyond the border fall
  // outside that range and must still work, because the normals need them.
  auto tile = [size](float c) { return c / size + 0.5f; };
  auto height = [&](float x, float z) {
    const float u = tile(x), v = tile(z);
    // The noise spans three units across the tile and is given a period of 3, so opposite borders
    // get the same hills.
    const float hills = ArtRandom::tiledFractal2(u * 3.f, v * 3.f, 3, seed, 5);
    // Distance in metres to the nearest tile border, on either side of it: u = 0.1 gives 50 m and
    // u = 1.0125 gives 6.25 m. On the border floor and ceil agree, and the result is 0.
    const float du = std::min(u - std::floor(u), std::ceil(u) - u) * size;
    const float dv = std::min(v - std::floor(v), std::ceil(v) - v) * size;
    // Distance from the nearest corner, turned into 0 up to 75 m and 1 from 160 m. The curve in
    // the return eases both ends, so the basin's rim has no crease; halfway, at 117.5 m, the hills
    // have half their height.
    const float rim = clamp01((std::hypot(du, dv) - basinFlat) / (basinRim - basinFlat));
    return std::max(0.f, hills - 0.35f) * 90.f * rim * rim * (3.f - 2.f * rim);
  };
  auto m = MeshBuilder::planeGrid(name, size, size, cells, cells);
  const float step = size / float(cells);
  // The grid's own normals must go first: the loop appends one per point, and the colouring pairs
  // normals with points by index.
  m->normals.clear();
  for (Vec3& p : m->positions) {
    p.y = height(p.x, p.z);
    // From the height itself, not the grid, so an edge's normal is the same on both tiles.
    const float dx = height(p.x + step, p.z) - height(p.x - step, p.z);
    const float dz = height(p.x, p.z + step) - height(p.x, p.z - step);
    // The height differences span two steps, 12.5 m, hence the y part. A rise of 12.5 m along x
    // gives (-12.5, 12.5, 0), a normal leaning 45 degrees away from the climb.
    m->normals.push_back(Vec3{-dx, 2.f * step, -dz}.normalized());
  }
  for (size_t i = 0; i < m->positions.size(); ++i) {
    const Vec3& p = m->positions[i];
    const float steep = 1.f - m->normals[i].y;
    // 40 noise units across 500 m make each 12.5 m wide, the same grain as the 0.08 used for the
    // terrain tile, but with a period that closes at the border.
    const float grain = ArtRandom::tiledNoise2(tile(p.x) * 40.f, tile(p.z) * 40.f, 40, seed + 2u);
    Color c = mix(kGrass, kLeaf, clamp01(p.y / 25.f));
    c = mix(c, kRock, clamp01((p.y - 28.f) / 10.f + steep * 2.f));
    c = mix(c, kWhite, clamp01((p.y - 42.f) / 6.f));
    m->colors.push_back(shade(c, 0.9f + 0.2f * grain));
  }
  return m;
}

// A 40 m by 500 m runway along Z with shoulders, centre dashes and threshold bars.
std::shared_ptr<Mesh> makeRunway(const std::string& name) {
  MeshKit kit(name);
  kit.box({60.f, 0.2f, 520.f}, shade(kConcrete, 0.85f), {{0, 0.0f, 0}});
  // The layers are stacked by their tops: concrete at 0.10, asphalt at 0.12, paint at 0.13. Equal
  // tops would flicker where they overlap.
  kit.box({40.f, 0.22f, 500.f}, kAsphalt, {{0, 0.01f, 0}});
  for (float x : {-19.f, 19.f}) kit.box({0.8f, 0.24f, 500.f}, kWhite, {{x, 0.01f, 0}});
  // Dashes of 12 m start every 23 m, leaving gaps of 11 m; their centres run from -220 to 217.
  for (int i = 0; i < 20; ++i)
    kit.box({0.9f, 0.24f, 12.f}, kWhite, {{0, 0.01f, -220.f + 23.f * float(i)}});
  // Eight bars centred from x = -15.75 to 15.75 at each end. The middle pair leaves 2.7 m free, so
  // the 0.9 m centre dashes pass between them.
  for (float end : {-1.f, 1.f})
    for (int i = 0; i < 8; ++i)
      kit.box({1.8f, 0.24f, 20.f}, kWhite, {{-15.75f + 4.5f * float(i), 0.01f, end * 235.f}});
  return kit.build();
}

std::shared_ptr<Mesh> makeHangar(const std::string& name) {
  MeshKit kit(name);
  kit.add(*MeshBuilder::cylinder("part", 12.f, 40.f, 24), shade(kSteel, 0.9f),
          {{0, 0, 0}, kAlongZ, {1, 1, 1}});
  // The shed is a whole cylinder lying on its side. This box, slightly wider and longer, has its
  // top at y = 0 and swallows the lower half, leaving an arched roof above ground.
  kit.box({24.5f, 12.2f, 40.5f}, kConcrete, {{0, -6.1f, 0}});
  kit.box({16.f, 9.f, 0.4f}, shade(kInk, 1.8f), {{0, 4.5f, 20.1f}});
  return kit.build();
}

std::shared_ptr<Mesh> makeTower(const std::string& name) {
  MeshKit kit(name);
  // Cylinders are centred on their position, so a height of 18 placed at y = 9 stands on the
  // ground and meets the cab at 18.
  kit.cylinder(2.f, 18.f, kConcrete, {{0, 9.f, 0}}, 16);
  kit.lathe({{2.5f, 18.f}, {4.2f, 19.f}, {4.2f, 22.f}, {3.5f, 22.5f}, {0, 22.6f}},
            shade(kSky, 0.6f), {}, 16);
  kit.cylinder(4.4f, 0.5f, kWhite, {{0, 22.7f, 0}}, 16);
  kit.rod({0, 22.9f, 0}, {0, 26.f, 0}, 0.1f, kInk, 6);
  kit.sphere(0.3f, kStop, {{0, 26.1f, 0}}, 8, 6);
  return kit.build();
}

std::shared_ptr<Mesh> makeMissile(const std::string& name) {
  MeshKit kit(name);
  kit.lathe({{0.1f, -1.2f}, {0.12f, -1.1f}, {0.12f, 0.8f}, {0.09f, 1.05f}, {0.0f, 1.25f}}, kWhite,
            {{}, kAlongZ}, 14);
  // Repeats the front of the body's profile but ends at 1.26 instead of 1.25, so the red lies just
  // outside the white over the tip.
  kit.lathe({{0.1f, 0.9f}, {0.09f, 1.05f}, {0.0f, 1.26f}}, kCoral, {{}, kAlongZ}, 14);
  // The right-hand turn acts first: it lays the fin flat along the missile, then the other spins
  // it about the length in quarter turns.
  for (int i = 0; i < 4; ++i)
    kit.slab({{0.1f, -1.15f}, {0.34f, -1.2f}, {0.34f, -0.95f}, {0.1f, -0.7f}}, 0.02f, kInk,
             {{}, Quat::euler(0, 0, 90.f * float(i)) * Quat::euler(90, 0, 0)});
  return kit.build();
}

std::shared_ptr<Mesh> makeBullet(const std::string& name) {
  MeshKit kit(name);
  kit.sphere(1.f, kSun, {{}, Quat::identity(), {0.06f, 0.06f, 0.35f}}, 10, 6);
  return kit.build();
}

std::shared_ptr<Mesh> makeExplosion(const std::string& name) {
  auto m = MeshBuilder::sphere(name, 1.f, 24, 16);
  const uint32_t seed = 17u;
  for (Vec3& p : m->positions) {
    const Vec3 d = p.normalized();
    // The push depends on direction alone, so points that share a place move together and the
    // surface does not tear. Noise of 0.5 leaves the radius at 1.
    p = d * (0.85f + 0.3f * ArtRandom::fractal3(d.x * 2.f, d.y * 2.f, d.z * 2.f, seed, 3));
  }
  MeshKit::smoothNormals(*m);
  for (const Vec3& p : m->positions) {
    // Another seed keeps the colours from following the bumps. Heat up to about 0.19 is pure
    // coral, from about 0.81 pure yellow, and 0.5 an even mix.
    const float heat = ArtRandom::fractal3(p.x * 3.f, p.y * 3.f, p.z * 3.f, seed + 1u, 3);
    m->colors.push_back(mix(kCoral, kSun, clamp01(heat * 1.6f - 0.3f)));
  }
  return m;
}

std::shared_ptr<Mesh> makeHeliBody(const std::string& name) {
  MeshKit kit(name);
  // The cabin faces +Z; the rotor mast's top is at (0, 1.6, 0.2).
  kit.sphere(1.f, kSun, {{0, 0.3f, 0.4f}, Quat::identity(), {1.0f, 0.95f, 1.8f}}, 20, 12);
  kit.sphere(1.f, shade(kSky, 0.45f),
             {{0, 0.45f, 1.35f}, Quat::euler(-10, 0, 0), {0.85f, 0.7f, 0.9f}}, 16, 10);
  kit.box({2.02f, 0.16f, 2.4f}, kWhite, {{0, 0.1f, 0.3f}});
  // Turned by 86 degrees instead of 90, the boom climbs slightly as it runs back, ending near y =
  // 0.83, z = -6, where the fin and tailplane are placed.
  kit.lathe({{0.35f, 0}, {0.12f, 4.8f}}, kSun, {{0, 0.5f, -1.2f}, Quat::euler(-86, 0, 0)}, 12);
  kit.slab({{-5.5f, 0.4f}, {-6.3f, 1.9f}, {-6.7f, 1.9f}, {-6.3f, 0.3f}}, 0.08f, kCoral,
           {{0, 0, 0}, Quat::euler(0, -90, 0)});
  kit.slab({{-0.8f, -5.7f}, {0.8f, -5.7f}, {0.8f, -5.3f}, {-0.8f, -5.3f}}, 0.06f, kCoral,
           {{0, 0.8f, 0}, Quat::euler(90, 0, 0)});
  kit.cylinder(0.12f, 0.5f, kInk, {{0, 1.35f, 0.2f}}, 10);
  for (float side : {-1.f, 1.f}) {
    // Each skid is a straight rod with a short upturned toe that starts where the rod ends; two
    // struts lead up into the cabin.
    kit.rod({side * 0.9f, -0.85f, -0.6f}, {side * 0.9f, -0.85f, 1.7f}, 0.06f, kInk, 8);
    kit.rod({side * 0.9f, -0.85f, 1.7f}, {side * 0.9f, -0.7f, 1.95f}, 0.06f, kInk, 8);
    for (float z : {-0.2f, 1.2f})
      kit.rod({side * 0.9f, -0.85f, z}, {side * 0.55f, -0.35f, z}, 0.05f, kInk, 6);
  }
  return kit.build();
}

// Main rotor: four blades of 5 m in the XZ plane, spinning about Y.
std::shared_ptr<Mesh> makeMainRotor(const std::string& name) {
  MeshKit kit(name);
  kit.cylinder(0.25f, 0.25f, kInk, {}, 12);
  for (int i = 0; i < 4; ++i) {
    // The same turn is applied to the blade's position and to its box, so each blade points
    // outward. It runs from 0.2 to 5.0 m, starting inside the hub's 0.25 radius so no gap shows.
    const Quat q = Quat::euler(0, 90.f * float(i), 0);
    kit.box({0.32f, 0.05f, 4.8f}, shade(kInk, 1.6f), {q * Vec3{0, 0.05f, 2.6f}, q});
    kit.box({0.33f, 0.055f, 0.4f}, kSun, {q * Vec3{0, 0.05f, 4.85f}, q});
  }
  return kit.build();
}

// Tail rotor: two blades of 0.9 m in the YZ plane, spinning about X.
std::shared_ptr<Mesh> makeTailRotor(const std::string& name) {
  MeshKit kit(name);
  kit.cylinder(0.1f, 0.16f, kInk, {{}, Quat::euler(0, 0, 90)}, 10);
  for (int i = 0; i < 2; ++i) {
    // A half turn puts the second blade opposite the first. They are coral and white, which makes
    // the spin visible.
    const Quat q = Quat::euler(180.f * float(i), 0, 0);
    kit.box({0.04f, 0.9f, 0.14f}, i ? kWhite : kCoral, {q * Vec3{0, 0.5f, 0}, q});
  }
  return kit.build();
}

// A 1 m wooden crate: planked faces inside a darker frame.
std::shared_ptr<Mesh> makeCrate(const std::string& name) {
  MeshKit kit(name);
  const Color wood{0.78f, 0.58f, 0.34f}, frame{0.5f, 0.34f, 0.18f};
  // The planks reach 0.48 from the centre and the frame bars 0.51, so the frame stands 3 cm proud.
  // The four sign pairs below, times three directions, give the cube's twelve edges.
  kit.box({0.96f, 0.96f, 0.96f}, wood);
  for (float a : {-1.f, 1.f})
    for (float b : {-1.f, 1.f}) {
      kit.box({1.f, 0.1f, 0.1f}, frame, {{0, a * 0.46f, b * 0.46f}});
      kit.box({0.1f, 1.f, 0.1f}, frame, {{a * 0.46f, 0, b * 0.46f}});
      kit.box({0.1f, 0.1f, 1.f}, frame, {{a * 0.46f, b * 0.46f, 0}});
    }
  // The diagonal brace's outer face is at 0.495, between the planks and the frame, so its ends
  // tuck under the frame.
  for (float side : {-1.f, 1.f})
    kit.box({0.08f, 1.2f, 0.02f}, frame, {{0, 0, side * 0.485f}, Quat::euler(0, 0, 45)});
  return kit.build();
}

// An oil drum 0.9 m tall with ribbed bands.
std::shared_ptr<Mesh> makeBarrel(const std::string& name) {
  MeshKit kit(name);
  kit.cylinder(0.3f, 0.9f, kSeaDeep, {}, 20);
  // The bands stand 1.5 cm out from the drum's side. The outer two, centred at 0.43 and 0.04 tall,
  // end flush with its rims at 0.45.
  for (float y : {-0.43f, -0.15f, 0.15f, 0.43f})
    kit.cylinder(0.315f, 0.04f, shade(kSteel, 0.8f), {{0, y, 0}}, 20);
  kit.cylinder(0.27f, 0.02f, shade(kSteel, 0.6f), {{0, 0.455f, 0}}, 20);
  kit.cylinder(0.04f, 0.03f, kInk, {{0.15f, 0.47f, 0}}, 8);
  return kit.build();
}

// Built on the first call and kept for the rest of the run. It holds functions, not meshes, so
// filling it makes no geometry. The strings are the names callers ask for, so renaming one breaks
// those requests.
const ArtTable<Mesh>& table() {
  static const ArtTable<Mesh> t({{"fighter", makePlayerFighter},
                                 {"fighter_enemy", makeEnemyFighter},
                                 {"terrain_tile", makeTerrain},
                                 {"hills_tile", makeHills},
                                 {"runway", makeRunway},
                                 {"hangar", makeHangar},
                                 {"control_tower", makeTower},
                                 {"missile", makeMissile},
                                 {"bullet", makeBullet},
                                 {"explosion", makeExplosion},
                                 {"heli_body", makeHeliBody},
                                 {"heli_main_rotor", makeMainRotor},
                                 {"heli_tail_rotor", makeTailRotor},
                                 {"crate", makeCrate},
                                 {"barrel", makeBarrel}});
  return t;
}

}  // namespace

std::shared_ptr<Mesh> AirMeshes::make(const std::string& name) { return table().make(name); }
std::vector<std::string> AirMeshes::names() { return table().names(); }

}  // namespace rw
