#include "assets/gen/CraftMeshes.h"

#include <cmath>

#include "assets/gen/ArtTable.h"
#include "assets/gen/MeshKit.h"
#include "assets/gen/Palette.h"

namespace rw {

namespace {

using namespace palette;

// Half a hull section from the keel up to the deck's centre line, for a unit width.
const Vec2 kHalfSection[] = {{0.f, -0.3f},  {0.2f, -0.22f}, {0.44f, -0.1f}, {0.52f, 0.04f},
                             {0.52f, 0.2f}, {0.42f, 0.3f},  {0.2f, 0.35f},  {0.f, 0.36f}};
constexpr int kHalfPoints = 8;

std::vector<Vec3> hullSection(float t) {
  // t runs from the stern (0) to the bow (1): full width aft, a pointed rising bow.
  const float bow = std::max(0.f, (t - 0.55f) / 0.45f);
  const float width =
      1.15f * (0.93f + 0.07f * std::min(t / 0.4f, 1.f)) * (1.f - 0.92f * std::pow(bow, 1.7f));
  const float lift = 0.22f * bow * bow;
  const float z = -1.5f + 3.05f * t;
  std::vector<Vec3> ring;
  auto point = [&](Vec2 p, float side) {
    float y = p.y < 0 ? p.y * (1.f - 0.75f * bow) : p.y + 0.06f * bow;
    return Vec3{p.x * width * side, y + lift, z};
  };
  for (int i = 0; i < kHalfPoints; ++i) ring.push_back(point(kHalfSection[i], 1.f));
  for (int i = kHalfPoints - 2; i >= 1; --i) ring.push_back(point(kHalfSection[i], -1.f));
  return ring;
}

std::shared_ptr<Mesh> makeHull(const std::string& name) {
  MeshKit kit(name);
  std::vector<std::vector<Vec3>> sections;
  const int count = 18;
  for (int i = 0; i <= count; ++i) sections.push_back(hullSection(float(i) / float(count)));
  kit.loft(sections, Color::white(), true);
  // Fold the around-the-section coordinate so both sides read the paint alike:
  // v is 0 at the keel and 1 on the deck's centre line.
  for (Vec2& uv : kit.mesh().uvs) uv.y = 1.f - std::abs(2.f * uv.y - 1.f);
  // A rubbing strake and the jet nozzle stay unpainted in look (near-black tint).
  const size_t first = kit.mesh().positions.size();
  kit.box({1.23f, 0.035f, 2.0f}, shade(kInk, 1.2f), {{0, 0.2f, -0.4f}});
  kit.cylinder(0.1f, 0.25f, kInk, {{0, -0.05f, -1.4f}, Quat::euler(90, 0, 0)}, 12);
  MeshKit::flatUv(kit.mesh(), first, {CraftMeshes::kMainPaintU, CraftMeshes::kMainPaintV});
  return kit.build();
}

std::shared_ptr<Mesh> makeSeat(const std::string& name) {
  MeshKit kit(name);
  const Color cushion = shade(kWhite, 0.38f);
  kit.sphere(1.f, cushion, {{0, 0.44f, -0.55f}, Quat::identity(), {0.27f, 0.13f, 0.62f}});
  kit.box({0.5f, 0.1f, 0.9f}, shade(kWhite, 0.55f), {{0, 0.38f, -0.55f}});
  // The console: a painted cowl sloping up to the handlebar, with a dark screen.
  kit.sphere(1.f, Color::white(), {{0, 0.42f, 0.5f}, Quat::euler(-12, 0, 0), {0.42f, 0.2f, 0.5f}});
  kit.box({0.5f, 0.05f, 0.22f}, shade(kInk, 1.5f), {{0, 0.6f, 0.32f}, Quat::euler(-35, 0, 0)});
  kit.rod({0, 0.5f, 0.4f}, {0, 0.8f, 0.25f}, 0.045f, shade(kSteel, 0.8f));
  kit.rod({-0.4f, 0.83f, 0.22f}, {0.4f, 0.83f, 0.22f}, 0.03f, shade(kInk, 1.4f));
  for (float side : {-1.f, 1.f})
    kit.rod({side * 0.3f, 0.83f, 0.22f}, {side * 0.44f, 0.83f, 0.21f}, 0.045f, kInk);
  MeshKit::flatUv(kit.mesh(), 0, {CraftMeshes::kMainPaintU, CraftMeshes::kMainPaintV});
  return kit.build();
}

std::shared_ptr<Mesh> makeRider(const std::string& name) {
  MeshKit kit(name);
  const Color suit = kNavy, vest = kOrange, skin = kSkin, glove = kInk;
  // Seated, leaning into the handlebar.
  const Vec3 hips{0, 0.66f, -0.5f}, neck{0, 1.22f, -0.22f};
  kit.sphere(1.f, suit, {{0, 0.62f, -0.52f}, Quat::identity(), {0.2f, 0.12f, 0.2f}});
  kit.sphere(1.f, vest, {(hips + neck) * 0.5f, Quat::euler(28, 0, 0), {0.23f, 0.32f, 0.17f}}, 16,
             10);
  kit.box({0.3f, 0.06f, 0.2f}, shade(kWhite, 0.9f),
          {(hips + neck) * 0.5f + Vec3{0, 0.05f, 0.05f}, Quat::euler(28, 0, 0)});
  kit.rod(neck, neck + Vec3{0, 0.1f, 0.02f}, 0.06f, skin);
  const Vec3 head = neck + Vec3{0, 0.2f, 0.05f};
  kit.sphere(0.13f, skin, {head});
  kit.sphere(0.15f, kCoral, {head + Vec3{0, 0.03f, -0.01f}, Quat::identity(), {1, 0.92f, 1.05f}});
  kit.box({0.22f, 0.07f, 0.06f}, kInk, {head + Vec3{0, 0.02f, 0.13f}});
  for (float side : {-1.f, 1.f}) {
    const Vec3 shoulder{side * 0.2f, 1.14f, -0.22f};
    const Vec3 elbow{side * 0.34f, 0.96f, 0.0f};
    const Vec3 hand{side * 0.37f, 0.84f, 0.22f};
    kit.rod(shoulder, elbow, 0.055f, vest);
    kit.rod(elbow, hand, 0.047f, suit);
    kit.sphere(0.055f, glove, {hand});
    const Vec3 hip{side * 0.12f, 0.62f, -0.5f};
    const Vec3 knee{side * 0.3f, 0.74f, -0.1f};
    const Vec3 foot{side * 0.34f, 0.36f, -0.28f};
    kit.rod(hip, knee, 0.08f, suit);
    kit.rod(knee, foot, 0.065f, suit);
    kit.box({0.11f, 0.08f, 0.24f}, glove, {foot + Vec3{0, -0.01f, 0.06f}});
  }
  return kit.build();
}

const ArtTable<Mesh>& table() {
  static const ArtTable<Mesh> t(
      {{"jetski_hull", makeHull}, {"jetski_seat", makeSeat}, {"jetski_rider", makeRider}});
  return t;
}

}  // namespace

std::shared_ptr<Mesh> CraftMeshes::make(const std::string& name) { return table().make(name); }
std::vector<std::string> CraftMeshes::names() { return table().names(); }

}  // namespace rw
