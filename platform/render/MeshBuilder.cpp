/*
 * Shapes are sampled from a function of (u, v): addGrid calls it at each grid corner, appends the
 * vertices, then joins them through addTriangle; addCap builds a disc in the same order. Both
 * append to what the mesh already holds and offset their indices by the vertex count found on
 * entry, so a shape can be made of several pieces. Positions and normals must be in the mesh
 * before their triangles, since addTriangle reads them back to choose the winding.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rw {

namespace {

struct Surface {
  Vec3 position;
  Vec3 normal;
};
using SurfaceFn = std::function<Surface(float u, float v)>;

// Adds a triangle, turning it round when it faces into the surface. One without area (a
// grid's cells at a pole close up into a point) is left out: nothing would be drawn of it,
// yet it would be sent and set up with the rest.
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 ab = m.positions[b] - m.positions[a], ac = m.positions[c] - m.positions[a];
  const Vec3 n = Vec3::cross(ab, ac);
  const float longest = std::max({ab.sqrLength(), ac.sqrLength(),
                                  (m.positions[c] - m.positions[b]).sqrLength()});
  // Both sides grow with the fourth power of length, so the test depends on shape, not size: a
  // right triangle with legs of 1 gives 1 against 4e-10. Rounding may leave a pole's vertices
  // slightly apart, which an exact zero test would miss; `<=` also catches three equal points,
  // where both sides are 0.
  if (n.sqrLength() <= 1e-10f * longest * longest) return;
  const Vec3 out = m.normals[a] + m.normals[b] + m.normals[c];
  if (Vec3::dot(n, out) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A (cu x cv)-cell grid over a parametric surface, u and v in [0, 1].
void addGrid(Mesh& m, int cu, int cv, const SurfaceFn& f) {
  cu = std::max(cu, 1);
  cv = std::max(cv, 1);
  const auto first = static_cast<uint32_t>(m.positions.size());
  // The last column lies on u = 1, so a closed surface repeats its seam vertices; sharing them
  // would run the texture backwards across the final cell.
  for (int j = 0; j <= cv; ++j)
    for (int i = 0; i <= cu; ++i) {
      const float u = float(i) / float(cu), v = float(j) / float(cv);
      Surface s = f(u, v);
      m.positions.push_back(s.position);
      m.normals.push_back(s.normal.normalized());
      m.uvs.push_back({u, v});
    }
  const auto row = static_cast<uint32_t>(cu + 1);
  for (int j = 0; j < cv; ++j)
    for (int i = 0; i < cu; ++i) {
      // With cu = 2 a row has 3 vertices, so cell (1, 1) starts at first + 4 and its triangles are
      // 4, 5, 7 and 5, 8, 7, each plus first.
      const uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      addTriangle(m, a, a + 1, a + row);
      addTriangle(m, a + 1, a + row + 1, a + row);
    }
}

// A flat disc at height y facing `up` (+1) or down (-1).
void addCap(Mesh& m, float radius, float y, float up, int segments) {
  const auto centre = static_cast<uint32_t>(m.positions.size());
  const Vec3 n{0, up, 0};
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  // The rim's first point is repeated at the end, so the last triangle can use centre + 1 +
  // segments without wrapping. `segments` must not be 0, which cylinder ensures.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.f * kPi * float(i) / float(segments);
    m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i)
    addTriangle(m, centre, centre + 1 + static_cast<uint32_t>(i),
                centre + 2 + static_cast<uint32_t>(i));
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::box(const std::string& name, Vec3 size) {
  auto m = std::make_shared<Mesh>(name);
  const Vec3 h = size * 0.5f;
  // Each face: its outward normal and two in-plane axes spanning it.
  const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  // Each face gets its own four vertices, so normals stay flat up to the edges.
  for (const auto& f : faces) {
    const Vec3 n = f[0], a = f[1], b = f[2];
    addGrid(*m, 1, 1, [&](float u, float v) {
      const Vec3 p =
          Vec3::scale(n, h) + Vec3::scale(a, h) * (2 * u - 1) + Vec3::scale(b, h) * (2 * v - 1);
      return Surface{p, n};
    });
  }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::sphere(const std::string& name, float radius, int segments,
                                          int rings) {
  auto m = std::make_shared<Mesh>(name);
  // Two rings at least, as a single one would join pole to pole and leave no triangle with area.
  addGrid(*m, std::max(segments, 3), std::max(rings, 2), [&](float u, float v) {
    const float theta = 2.f * kPi * u, phi = kPi * v;
    const Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
    return Surface{n * radius, n};
  });
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::cylinder(const std::string& name, float radius, float height,
                                            int segments) {
  auto m = std::make_shared<Mesh>(name);
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  addGrid(*m, segments, 1, [&](float u, float v) {
    const float a = 2.f * kPi * u;
    const Vec3 n{std::cos(a), 0, std::sin(a)};
    return Surface{{radius * n.x, -h + height * v, radius * n.z}, n};
  });
  addCap(*m, radius, h, 1.f, segments);
  addCap(*m, radius, -h, -1.f, segments);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::torus(const std::string& name, float radius, float tubeRadius,
                                         int segments, int tubeSegments) {
  auto m = std::make_shared<Mesh>(name);
  addGrid(*m, std::max(segments, 3), std::max(tubeSegments, 3), [&](float u, float v) {
    const float a = 2.f * kPi * u, b = 2.f * kPi * v;
    const Vec3 ring{std::cos(a), 0, std::sin(a)};
    // `ring` and up are perpendicular unit vectors, so n is unit length too; b = 0 is the outer
    // edge, at radius + tubeRadius.
    const Vec3 n = ring * std::cos(b) + Vec3::up() * std::sin(b);
    return Surface{ring * radius + n * tubeRadius, n};
  });
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::planeGrid(const std::string& name, float width, float depth,
                                             int cellsX, int cellsZ) {
  auto m = std::make_shared<Mesh>(name);
  addGrid(*m, cellsX, cellsZ, [&](float u, float v) {
    return Surface{{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vec3::up()};
  });
  return m;
}

}  // namespace rw
