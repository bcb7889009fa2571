#include "Environments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "race/CourseTable.h"

namespace coursegen {
namespace {

// The level's row of the course table; coursegen only ever asks for levels the table has.
const rw::Course& courseRow(int level) { return *rw::courseFor(level); }

}  // namespace

Json skyColor(int level) {
  const auto& s = courseRow(level).look.sky;
  return color(s[0], s[1], s[2]);
}

namespace {

struct Segment {
  Vec3 a, b;
};

float distanceToSegment(Vec3 p, const Segment& s) {
  const Vec3 ab = s.b - s.a;
  const float len2 = ab.x * ab.x + ab.z * ab.z;
  float t = len2 > 0 ? ((p.x - s.a.x) * ab.x + (p.z - s.a.z) * ab.z) / len2 : 0;
  t = std::clamp(t, 0.f, 1.f);
  const float dx = p.x - (s.a.x + ab.x * t), dz = p.z - (s.a.z + ab.z * t);
  return std::sqrt(dx * dx + dz * dz);
}

std::vector<Segment> coursePath(int level) {
  std::vector<Segment> out;
  Vec3 from = rw::kCourseStart;
  auto to = [&](Vec3 p) {
    p.y = 0;
    out.push_back({from, p});
    from = p;
  };
  for (const auto& r : rw::courseRings(level)) to(r.position);
  const auto gate = rw::courseGate(level);
  to(gate.position);
  // The craft glides on past the gate while it slows down.
  to(gate.position + gate.rotation() * Vec3(0, 0, 25));
  return out;
}

float clearance(Vec3 p, const std::vector<Segment>& path) {
  float d = 1e9f;
  for (const auto& s : path) d = std::min(d, distanceToSegment(p, s));
  return d;
}

struct Area {
  float minX, maxX, minZ, maxZ;
};

Area courseArea(const std::vector<Segment>& path, float margin) {
  Area a{1e9f, -1e9f, 1e9f, -1e9f};
  for (const auto& s : path)
    for (Vec3 p : {s.a, s.b}) {
      a.minX = std::min(a.minX, p.x);
      a.maxX = std::max(a.maxX, p.x);
      a.minZ = std::min(a.minZ, p.z);
      a.maxZ = std::max(a.maxZ, p.z);
    }
  a.minX -= margin;
  a.maxX += margin;
  a.minZ -= margin;
  a.maxZ += margin;
  return a;
}

// Deterministic scatter for the islands: a hash of the level and the grid cell.
float scatter(int level, int i, int j, int salt) {
  uint32_t h = static_cast<uint32_t>(level * 73856093) ^ static_cast<uint32_t>(i * 19349663) ^
               static_cast<uint32_t>(j * 83492791) ^ static_cast<uint32_t>(salt * 2654435761u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 10000u) / 10000.f;
}

constexpr float kBoundaryMargin = 70.f;
constexpr float kIslandClearance = 32.f;  // from the racing line to the island's edge
constexpr float kWallHeight = 8.f;
constexpr float kWallThickness = 4.f;
constexpr float kFenceLength = 10.f;  // one boundary_fence piece
constexpr float kIslandMeshRadius = 10.f;
constexpr float kRockMeshRadius = 1.5f;

// A floating barrier along the wall's line, one piece per ten metres.
void fenceAlong(Json& wall, float length, bool alongZ) {
  const int pieces = static_cast<int>(std::ceil(length / kFenceLength));
  const float first = -(pieces - 1) * kFenceLength / 2;
  for (int k = 0; k < pieces; ++k) {
    Json piece = look("Fence" + std::to_string(k), "boundary_fence", "fence");
    const float at = first + k * kFenceLength;
    piece["position"] = vec(alongZ ? Vec3{0, 0, at} : Vec3{at, 0, 0});
    if (alongZ) piece["rotation"] = vec({0, 90, 0});
    child(wall, std::move(piece));
  }
}

Json boundaries(int level, const Area& a) {
  Json group = object("Boundaries");
  group["tag"] = "Boundary";
  const float cx = (a.minX + a.maxX) / 2, cz = (a.minZ + a.maxZ) / 2;
  const float w = a.maxX - a.minX, d = a.maxZ - a.minZ;
  struct Wall {
    const char* name;
    Vec3 at, size;
  };
  const Wall walls[4] = {
      {"North", {cx, 0, a.maxZ}, {w + kWallThickness, kWallHeight, kWallThickness}},
      {"South", {cx, 0, a.minZ}, {w + kWallThickness, kWallHeight, kWallThickness}},
      {"East", {a.maxX, 0, cz}, {kWallThickness, kWallHeight, d + kWallThickness}},
      {"West", {a.minX, 0, cz}, {kWallThickness, kWallHeight, d + kWallThickness}}};
  for (const Wall& wall : walls) {
    Json o = object(std::string(wall.name) + "Wall");
    o["position"] = vec(wall.at);
    add(o, "BoxCollider", Json{{"size", vec(wall.size)}});
    // The looks hang below the collider so scaling them leaves the collider as it is.
    const bool alongZ = wall.size.z > wall.size.x;
    if (courseRow(level).look.fences) {
      fenceAlong(o, alongZ ? wall.size.z : wall.size.x, alongZ);
    } else {
      Json block = look("Block", "boundary_wall", "wall");
      block["scale"] = vec(wall.size);
      child(o, std::move(block));
    }
    children(group).push_back(std::move(o));
  }
  return group;
}

// Whether something the course is laid round stands within `reach` of p (a wall: of its line).
bool nearObstacle(int level, Vec3 p, float reach) {
  for (const rw::CourseObstaclePlace& o : rw::courseObstacles(level)) {
    if (o.kind == rw::CourseObstacle::Kind::Wall) {
      const Vec3 half = o.rotation() * Vec3(0, 0, o.size / 2);
      if (distanceToSegment(p, {o.position - half, o.position + half}) < reach) return true;
    } else if (std::hypot(p.x - o.position.x, p.z - o.position.z) < reach + o.size) {
      return true;
    }
  }
  return false;
}

// What the course is laid round (rocks, islands and walls on its line), each filling its
// collider: running into one costs speed like the course's edge.
Json obstacles(int level) {
  Json group = object("Obstacles");
  group["tag"] = "Boundary";
  int n = 0;
  for (const rw::CourseObstaclePlace& o : rw::courseObstacles(level)) {
    const std::string index = std::to_string(n++);
    const int shape = n % 3;
    switch (o.kind) {
      case rw::CourseObstacle::Kind::Rock: {
        Json rock = object("Rock" + index);
        place(rock, o.position, o.heading);
        add(rock, "SphereCollider", Json{{"radius", round3(o.size)}});
        Json body = look("Look", "rock" + std::to_string(shape), "rock");
        const float scale = o.size / kRockMeshRadius;
        body["scale"] = vec({scale, scale * 0.8f, scale});
        child(rock, std::move(body));
        children(group).push_back(std::move(rock));
        break;
      }
      case rw::CourseObstacle::Kind::Island: {
        Json island = object("Island" + index);
        place(island, o.position, o.heading);
        add(island, "SphereCollider", Json{{"radius", round3(o.size)}});
        Json body = look("Look", "island" + std::to_string(n % 4), "island");
        const float scale = o.size / kIslandMeshRadius;
        body["scale"] = vec({scale, std::max(scale, 0.8f), scale});
        child(island, std::move(body));
        children(group).push_back(std::move(island));
        break;
      }
      case rw::CourseObstacle::Kind::Wall: {
        Json wall = object("Wall" + index);
        place(wall, o.position, o.heading);
        const Vec3 size{rw::kCourseWallThickness, rw::kCourseWallHeight, o.size};
        add(wall, "BoxCollider", Json{{"size", vec(size)}});
        if (courseRow(level).look.fences) {
          fenceAlong(wall, o.size, true);
        } else {
          Json block = look("Block", "boundary_wall", "wall");
          block["scale"] = vec(size);
          child(wall, std::move(block));
        }
        children(group).push_back(std::move(wall));
        break;
      }
    }
  }
  return group;
}

// Islands on even levels, sea rocks on odd ones, each filling its collider; the larger
// islands get an extra palm and a boulder on the beach, both inside the collider.
Json islands(int level, const Area& a, const std::vector<Segment>& path) {
  Json group = object("Islands");
  group["tag"] = "Boundary";  // running aground costs speed like the course edge
  constexpr float kCell = 55.f;
  int n = 0;
  const int cols = static_cast<int>((a.maxX - a.minX) / kCell);
  const int rows = static_cast<int>((a.maxZ - a.minZ) / kCell);
  const bool rocky = level % 2 == 1;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      const float radius = 5.f + 6.f * scatter(level, i, j, 3);
      const Vec3 p{a.minX + (i + 0.2f + 0.6f * scatter(level, i, j, 1)) * kCell, 0,
                   a.minZ + (j + 0.2f + 0.6f * scatter(level, i, j, 2)) * kCell};
      if (scatter(level, i, j, 4) > 0.45f) continue;
      if (clearance(p, path) < kIslandClearance + radius) continue;
      if (nearObstacle(level, p, radius + kIslandClearance / 2)) continue;
      if (std::sqrt(p.x * p.x + p.z * p.z) < kIslandClearance + radius) continue;
      Json o = object((rocky ? "Rock" : "Island") + std::to_string(n++));
      o["position"] = vec(p);
      add(o, "SphereCollider", Json{{"radius", round3(radius)}});
      const int shape = static_cast<int>(scatter(level, i, j, 5) * (rocky ? 3 : 4));
      const float yaw = std::floor(scatter(level, i, j, 6) * 360);
      Json body = rocky ? look("Look", "rock" + std::to_string(shape), "rock")
                        : look("Look", "island" + std::to_string(shape), "island");
      const float size = radius / (rocky ? kRockMeshRadius : kIslandMeshRadius);
      body["scale"] = vec({size, rocky ? size * 0.8f : std::max(size, 0.8f), size});
      body["rotation"] = vec({0, yaw, 0});
      child(o, std::move(body));
      if (!rocky && radius > 8) {
        Json palm = look("Palm", "palm_tree", "palm");
        palm["position"] = vec({radius * 0.3f, 0.6f, -radius * 0.25f});
        palm["rotation"] = vec({0, yaw + 120, 0});
        child(o, std::move(palm));
        Json boulder = look("Boulder", "rock" + std::to_string(shape % 3), "rock");
        boulder["position"] = vec({-radius * 0.55f, 0, radius * 0.45f});
        boulder["rotation"] = vec({0, yaw + 45, 0});
        child(o, std::move(boulder));
      }
      children(group).push_back(std::move(o));
    }
  return group;
}

// A pair of buoys marks each ring position, so the line can be read from afar: the
// bobbing red-and-white one on the left, the yellow marker on the right.
Json buoys(int level) {
  Json group = object("Buoys");
  int n = 0;
  for (const auto& r : rw::courseRings(level))
    for (float side : {-6.f, 6.f}) {
      // Ridden into, a buoy splashes and rocks (its collider only notices the craft);
      // the bobbing float hangs under it so the two motions add up.
      Json o = object("Buoy" + std::to_string(n++));
      Vec3 p = r.position + r.rotation() * Vec3(side, 0, 0);
      p.y = 0;
      o["position"] = vec(p);
      add(o, "SphereCollider",
          Json{{"isTrigger", true}, {"center", vec({0, 0.6f, 0})}, {"radius", 0.8}});
      add(o, "BuoySplash");  // finds the race's spray by itself: a level cannot name it
      Json float_ = object("Float");
      add(float_, "MeshRenderer", meshRenderer(side < 0 ? "buoy" : "buoy_yellow", "buoy"));
      add(float_, "Animation",
          Json{{"clips", Json::array({asset("BuoyBob")})}, {"playOnStart", true}});
      child(o, std::move(float_));
      children(group).push_back(std::move(o));
    }
  return group;
}

Json finishGate(int level) {
  const auto gate = rw::courseGate(level);
  const auto view = rw::courseCameraView(level);
  Json o = object("FinishGate");
  place(o, gate.position, gate.heading);
  add(o, "BoxCollider",
      Json{{"isTrigger", true}, {"center", vec({0, 3, 0})}, {"size", vec({16, 8, 2})}});
  add(o, "MissionComplete", Json{{"CamPos1", path("../CamPos1")}});
  add(o, "MeshRenderer", meshRenderer("finish_gate", "gate"));
  Json cam = object("CamPos1");
  cam["position"] = vec(view.position);
  cam["rotation"] = vec(view.rotation.eulerAngles());
  return Json::array({std::move(o), std::move(cam)});
}

}  // namespace

// The level's sun and sky; the sky colour goes to the race's camera when the level is built.
Json sky(int level) {
  const rw::CourseLook& l = courseRow(level).look;
  Json sun = object("Sun");
  sun["rotation"] = vec({l.sunPitch, l.sunYaw, 0});
  add(sun, "Light",
      Json{{"color", color(l.sun[0], l.sun[1], l.sun[2])},
           {"intensity", l.intensity},
           {"ambient", l.ambient}});
  add(sun, "LevelSky", Json{{"background", skyColor(level)}});
  return sun;
}

Json environment(int level) {
  Json env = object("Level" + std::to_string(level));
  env["position"] = vec({0, 0, 0});
  const auto path = coursePath(level);
  const Area area = courseArea(path, kBoundaryMargin);
  children(env).push_back(sky(level));
  const Vec3 centre{(area.minX + area.maxX) / 2, 0, (area.minZ + area.maxZ) / 2};
  Json water = look("Water", "water", courseRow(level).look.water);
  water["position"] = vec(centre);
  water["scale"] = vec({area.maxX - area.minX + 200, 1, area.maxZ - area.minZ + 200});
  children(env).push_back(std::move(water));
  // The open sea out to the haze, a little below the course's water.
  Json sea = look("Sea", "water_sea", "water_deep");
  sea["position"] = vec({centre.x, -0.6f, centre.z});
  sea["scale"] = vec({3, 1, 3});
  children(env).push_back(std::move(sea));
  children(env).push_back(boundaries(level, area));
  children(env).push_back(obstacles(level));
  children(env).push_back(islands(level, area, path));
  children(env).push_back(buoys(level));
  const auto first = rw::courseRings(level).front();
  Json ring = templ("Ring");
  ring["name"] = "Ring";
  place(ring, first.position, first.heading);
  children(env).push_back(std::move(ring));
  for (auto& o : finishGate(level)) children(env).push_back(std::move(o));
  return env;
}

Json ringPositions() {
  Json root = object("RingPositions");
  for (int level = 0; level < rw::kCourseCount; ++level) {
    Json container = object("Level" + std::to_string(level));
    container["active"] = false;
    const auto rings = rw::courseRings(level);
    for (size_t i = 1; i < rings.size(); ++i) {
      Json p = object("P" + std::to_string(i));
      place(p, rings[i].position, rings[i].heading);
      children(container).push_back(std::move(p));
    }
    children(root).push_back(std::move(container));
  }
  return root;
}

}  // namespace coursegen
