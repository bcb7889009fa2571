/*
 * Builds shapes as temporary meshes around their own origin or from given points, then merges each
 * into the kit's single mesh through one append step. That step applies placement, colour and
 * index offsets, so the shape methods deal only with their own geometry. Triangles are wound so
 * that the cross product of their edges follows the outward normal where a method orients them.
 * The lofted shape gets its normals from the shared smoothing pass, which can also be run on any
 * other mesh.
 */
#include "assets/gen/MeshKit.h"

#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/render/MeshBuilder.h"

namespace rw {

namespace {

// Scale comes first, then rotation, then translation, so the scale acts along the part's own axes.
Vec3 place(const Placement& p, Vec3 v) { return p.at + p.rotation * Vec3::scale(v, p.scale); }

// Normals are divided by the scale, not multiplied, to stay perpendicular to a stretched surface.
// With scale (2, 1, 1), the normal of a 45 degree slope (1, 1, 0) becomes (0.5, 1, 0) before
// normalizing. No scale component may be zero.
Vec3 placeNormal(const Placement& p, Vec3 n) {
  const Vec3 s{n.x / p.scale.x, n.y / p.scale.y, n.z / p.scale.z};
  return (p.rotation * s).normalized();
}

}  // namespace

// Fills all four vertex arrays in step, so a part without normals, uvs or colours still gives one
// entry per vertex. The part must not be this kit's own mesh, because the loop would then chase a
// growing array.
MeshKit& MeshKit::add(const Mesh& part, Color color, const Placement& p) {
  Mesh& m = *mesh_;
  // Part indices count from zero, so they are shifted by the vertices already present: with 24 in
  // the kit, part index 5 becomes 29.
  const auto first = static_cast<uint32_t>(m.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    m.positions.push_back(place(p, part.positions[i]));
    m.normals.push_back(i < part.normals.size() ? placeNormal(p, part.normals[i]) : Vec3::up());
    m.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2{});
    Color c = color;
    // Vertex colours already in the part are tinted by multiplication, so white keeps them
    // unchanged.
    if (i < part.colors.size()) {
      const Color& pc = part.colors[i];
      c = {c.r * pc.r, c.g * pc.g, c.b * pc.b, c.a * pc.a};
    }
    m.colors.push_back(c);
  }
  // A mirroring scale turns the triangles inside out; swap their winding back.
  const bool mirrored = p.scale.x * p.scale.y * p.scale.z < 0;
  // One or two leftover indices at the end do not form a triangle and are dropped.
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const uint32_t a = first + part.indices[i], b = first + part.indices[i + 1],
                   c = first + part.indices[i + 2];
    if (mirrored)
      m.indices.insert(m.indices.end(), {a, c, b});
    else
      m.indices.insert(m.indices.end(), {a, b, c});
  }
  return *this;
}

MeshKit& MeshKit::box(Vec3 size, Color color, const Placement& p) {
  return add(*MeshBuilder::box("part", size), color, p);
}

MeshKit& MeshKit::cylinder(float radius, float height, Color color, const Placement& p,
                           int segments) {
  return add(*MeshBuilder::cylinder("part", radius, height, segments), color, p);
}

MeshKit& MeshKit::sphere(float radius, Color color, const Placement& p, int segments, int rings) {
  return add(*MeshBuilder::sphere("part", radius, segments, rings), color, p);
}

MeshKit& MeshKit::rod(Vec3 a, Vec3 b, float radius, Color color, int segments) {
  const Vec3 d = b - a;
  const float len = d.length();
  // Ends that nearly coincide give no direction to divide by, so nothing is added.
  if (len <= 1e-5f) return *this;
  Placement p;
  // The cylinder is centred halfway between the ends and its Y axis is turned onto the line from a
  // to b.
  p.at = (a + b) * 0.5f;
  p.rotation = Quat::fromToRotation(Vec3::up(), d / len);
  return add(*MeshBuilder::cylinder("part", radius, len, segments), color, p);
}

MeshKit& MeshKit::lathe(const std::vector<Vec2>& profile, Color color, const Placement& p,
                        int segments) {
  if (profile.size() < 2) return *this;
  Mesh part("part");
  const size_t rows = profile.size();
  // The first column is repeated at the end so that u can reach 1 at the seam instead of jumping
  // back to 0. With 20 segments there are 21 columns.
  const auto cols = static_cast<size_t>(segments + 1);
  for (size_t j = 0; j < rows; ++j) {
    // The profile's slope gives the normal's tilt.
    const Vec2 prev = profile[j ? j - 1 : 0], next = profile[j + 1 < rows ? j + 1 : rows - 1];
    const Vec2 t = next - prev;
    for (size_t i = 0; i < cols; ++i) {
      const float a = 2.f * kPi * float(i) / float(segments);
      const Vec3 radial{std::cos(a), 0, std::sin(a)};
      part.positions.push_back(radial * profile[j].x + Vec3{0, profile[j].y, 0});
      // This is the profile tangent turned a quarter turn. A vertical wall, t = (0, 1), gives a
      // purely radial normal, and one narrowing upwards, t = (-1, 1), tilts up. A profile given
      // top to bottom would point the normals inwards.
      part.normals.push_back((radial * t.y + Vec3{0, -t.x, 0}).normalized());
      part.uvs.push_back({float(i) / float(segments), float(j) / float(rows - 1)});
    }
  }
  for (size_t j = 0; j + 1 < rows; ++j)
    for (size_t i = 0; i < cols - 1; ++i) {
      const auto a = static_cast<uint32_t>(j * cols + i);
      const auto row = static_cast<uint32_t>(cols);
      part.indices.insert(part.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  return add(part, color, p);
}

MeshKit& MeshKit::loft(const std::vector<std::vector<Vec3>>& sections, Color color, bool capEnds) {
  // The first section sets the point count used for all the others.
  if (sections.size() < 2 || sections[0].size() < 3) return *this;
  Mesh part("part");
  const size_t n = sections[0].size();
  const size_t rows = sections.size();
  for (size_t j = 0; j < rows; ++j)
    for (size_t i = 0; i <= n; ++i) {
      // The wrap repeats point 0 as column n, which gives the closing seam its own v of 1.
      part.positions.push_back(sections[j][i % n]);
      part.uvs.push_back({float(j) / float(rows - 1), float(i) / float(n)});
    }
  const auto row = static_cast<uint32_t>(n + 1);
  for (size_t j = 0; j + 1 < rows; ++j)
    for (size_t i = 0; i < n; ++i) {
      const auto a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      part.indices.insert(part.indices.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
    }
  // Must run before the caps are added, or their triangles would be blended into the side normals
  // and round off the rims.
  smoothNormals(part);
  // Sections may be given either way round; the normals must point away from the axis.
  float outward = 0;
  for (size_t j = 0; j < rows; ++j) {
    Vec3 centre{};
    for (const Vec3& v : sections[j]) centre += v;
    centre = centre / float(n);
    for (size_t i = 0; i <= n; ++i) {
      const size_t k = j * (n + 1) + i;
      outward += Vec3::dot(part.normals[k], part.positions[k] - centre);
    }
  }
  if (outward < 0) {
    // Normals and winding are reversed together to keep them in agreement.
    for (Vec3& v : part.normals) v = -v;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
      std::swap(part.indices[i + 1], part.indices[i + 2]);
  }
  if (capEnds) {
    for (size_t end : {size_t(0), rows - 1}) {
      Vec3 centre{};
      for (const Vec3& v : sections[end]) centre += v;
      centre = centre / float(n);
      // The cap faces along the step from the neighbouring section to the end one, measured
      // between their first points, so those must not coincide.
      const Vec3 along = end == 0 ? sections[0][0] - sections[1][0]
                                  : sections[rows - 1][0] - sections[rows - 2][0];
      const Vec3 normal = along.normalized();
      // Caps get their own vertices because they need flat normals where the sides have smooth
      // ones. A section of 8 points adds a centre and 8 rim vertices, then 8 triangles.
      const auto c = static_cast<uint32_t>(part.positions.size());
      part.positions.push_back(centre);
      part.normals.push_back(normal);
      part.uvs.push_back({end == 0 ? 0.f : 1.f, 0.5f});
      for (size_t i = 0; i < n; ++i) {
        part.positions.push_back(sections[end][i]);
        part.normals.push_back(normal);
        part.uvs.push_back({end == 0 ? 0.f : 1.f, float(i) / float(n)});
      }
      for (size_t i = 0; i < n; ++i) {
        const uint32_t a = c + 1 + static_cast<uint32_t>(i);
        const uint32_t b = c + 1 + static_cast<uint32_t>((i + 1) % n);
        // Each triangle is checked against the cap normal, so the caps come out right whichever
        // way round the sections run.
        const Vec3 face = Vec3::cross(part.positions[a] - centre, part.positions[b] - centre);
        if (Vec3::dot(face, normal) >= 0)
          part.indices.insert(part.indices.end(), {c, a, b});
        else
          part.indices.insert(part.indices.end(), {c, b, a});
      }
    }
  }
  return add(part, color);
}

MeshKit& MeshKit::panel(const std::vector<Vec3>& outline, Color color) {
  if (outline.size() < 3) return *this;
  Mesh part("part");
  // The plane comes from the first three points, which must not lie on one line. The order of the
  // outline decides which face is the front.
  const Vec3 normal = Vec3::cross(outline[1] - outline[0], outline[2] - outline[0]).normalized();
  for (float side : {1.f, -1.f}) {
    const auto first = static_cast<uint32_t>(part.positions.size());
    for (size_t i = 0; i < outline.size(); ++i) {
      // The faces sit 0.004 to either side of the outline, so they do not share a plane and
      // flicker against each other.
      part.positions.push_back(outline[i] + normal * (0.004f * side));
      part.normals.push_back(normal * side);
      part.uvs.push_back({float(i) / float(outline.size() - 1), side > 0 ? 1.f : 0.f});
    }
    // Fans out from the first point, which suits convex outlines: 4 points give 2 triangles per
    // side.
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
      const uint32_t b = first + static_cast<uint32_t>(i), c = b + 1;
      if (side > 0)
        part.indices.insert(part.indices.end(), {first, b, c});
      else
        part.indices.insert(part.indices.end(), {first, c, b});
    }
  }
  return add(part, color);
}

MeshKit& MeshKit::card(const std::vector<Vec3>& outline, Color color, Vec3 normal) {
  if (outline.size() < 3) return *this;
  Mesh part("part");
  for (size_t i = 0; i < outline.size(); ++i) {
    part.positions.push_back(outline[i]);
    // The given normal is used for lighting as it is; the winding follows the outline and is not
    // matched to it.
    part.normals.push_back(normal.normalized());
    part.uvs.push_back({float(i) / float(outline.size() - 1), 0.5f});
  }
  for (uint32_t i = 1; i + 1 < outline.size(); ++i)
    part.indices.insert(part.indices.end(), {0, i, i + 1});
  return add(part, color);
}

MeshKit& MeshKit::slab(const std::vector<Vec2>& outline, float thickness, Color color,
                       const Placement& p) {
  if (outline.size() < 3) return *this;
  Mesh part("part");
  const float h = thickness * 0.5f;
  const size_t n = outline.size();
  // The faces lie half the thickness to each side of the XY plane: a thickness of 0.2 puts them at
  // z = 0.1 and -0.1.
  for (float side : {1.f, -1.f}) {
    const auto first = static_cast<uint32_t>(part.positions.size());
    for (const Vec2& v : outline) {
      part.positions.push_back({v.x, v.y, h * side});
      part.normals.push_back({0, 0, side});
      part.uvs.push_back({v.x, v.y});
    }
    for (size_t i = 1; i + 1 < n; ++i)
      part.indices.insert(part.indices.end(), {first, first + static_cast<uint32_t>(i),
                                               first + static_cast<uint32_t>(i + 1)});
  }
  // Each edge gets four vertices of its own, so the corners between walls and faces stay sharp.
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    const Vec2 e = b - a;
    // The edge turned a quarter turn, which faces outwards for a counter-clockwise outline: the
    // bottom edge (1, 0) gives (0, -1).
    Vec3 normal = Vec3{e.y, -e.x, 0}.normalized();
    const auto first = static_cast<uint32_t>(part.positions.size());
    for (Vec3 v : {Vec3{a.x, a.y, h}, Vec3{b.x, b.y, h}, Vec3{b.x, b.y, -h}, Vec3{a.x, a.y, -h}}) {
      part.positions.push_back(v);
      part.normals.push_back(normal);
      part.uvs.push_back({v.x, v.y});
    }
    part.indices.insert(part.indices.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // Outlines may run either way round; side normals must face out of the plate.
  Vec2 centre{};
  for (const Vec2& v : outline) centre += v;
  centre = centre / float(n);
  // The two faces take the first 2n vertices, so the wall normals begin here. The first wall is
  // tested against the direction from the centre to its edge, and its result holds for all, as
  // they were turned the same way.
  const size_t sides = 2 * n;
  const Vec3 probe = part.normals[sides];
  const Vec2 mid = (outline[0] + outline[1]) * 0.5f - centre;
  if (probe.x * mid.x + probe.y * mid.y < 0)
    for (size_t i = sides; i < part.normals.size(); ++i) part.normals[i] = -part.normals[i];
  return add(part, color, p);
}

void MeshKit::smoothNormals(Mesh& m) {
  // Vertices at the same spot (the seams of wrapped grids) share one normal, so
  // displaced shapes show no crease where their grid closes.
  std::unordered_map<uint64_t, Vec3> byPosition;
  // Packs the position into 21 bits per axis in steps of 1/2048, so 0.5 becomes 1024 and tiny
  // rounding differences usually share a key. The values wrap every 1024 units, so a mesh should
  // span less than that on each axis.
  auto key = [](Vec3 p) {
    auto q = [](float v) {
      return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * 2048.f)) & 0x1fffff);
    };
    return q(p.x) << 42 | q(p.y) << 21 | q(p.z);
  };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // A triangle naming a vertex that does not exist is skipped, not read.
    if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) continue;
    const Vec3 n = Vec3::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product is left unnormalized because its length is twice the triangle's area,
    // which is what makes larger triangles count for more.
    for (uint32_t v : {a, b, c}) byPosition[key(m.positions[v])] += n;
  }
  m.normals.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 n = byPosition[key(m.positions[i])];
    // Vertices that no triangle uses, or whose triangles cancel out, have no direction to
    // normalize and get up instead.
    m.normals[i] = n.sqrLength() > 1e-12f ? n.normalized() : Vec3::up();
  }
}

// To give one part a single texel, note the vertex count before adding it and pass that as
// `first`; vertices added later are not affected.
void MeshKit::flatUv(Mesh& m, size_t first, Vec2 uv) {
  for (size_t i = first; i < m.uvs.size(); ++i) m.uvs[i] = uv;
}

}  // namespace rw
