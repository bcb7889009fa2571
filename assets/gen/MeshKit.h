// MeshKit: assembles one mesh from coloured parts (boxes, cylinders, spheres, tori,
// lathed profiles, lofts through cross-sections), each placed, turned and scaled, so a
// craft or a gate is a single draw with vertex colours. Parts keep their own normals
// and uvs; noise-displaced shapes get smooth normals from their triangles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace rw {

struct Placement {
  Vec3 at{};
  Quat rotation = Quat::identity();
  Vec3 scale{1, 1, 1};
};

class MeshKit {
 public:
  explicit MeshKit(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

  // Appends a copy of `part`, placed and painted one colour.
  MeshKit& add(const Mesh& part, Color color, const Placement& p = {});
  MeshKit& box(Vec3 size, Color color, const Placement& p = {});
  MeshKit& cylinder(float radius, float height, Color color, const Placement& p = {},
                    int segments = 16);
  MeshKit& sphere(float radius, Color color, const Placement& p = {}, int segments = 16,
                  int rings = 10);
  // A rod of the given radius from a to b (limbs, struts, handlebars).
  MeshKit& rod(Vec3 a, Vec3 b, float radius, Color color, int segments = 10);
  // A solid of revolution about Y through (radius, height) points, bottom to top.
  MeshKit& lathe(const std::vector<Vec2>& profile, Color color, const Placement& p = {},
                 int segments = 20);
  // A closed loft: `sections` rings of equal point count along a path, with flat caps.
  // u runs along the loft, v around each section.
  MeshKit& loft(const std::vector<std::vector<Vec3>>& sections, Color color, bool capEnds);
  // A flat two-sided polygon (flags, fins, blades) given in order around its edge.
  MeshKit& panel(const std::vector<Vec3>& outline, Color color);
  // A one-sided polygon lit as if facing `normal` from whichever side it is seen: the few
  // triangles of a far stand-in (fence floats, palm crowns), a few pixels on screen.
  MeshKit& card(const std::vector<Vec3>& outline, Color color, Vec3 normal = Vec3::up());

  // A flat plate: a convex outline in the local XY plane, `thickness` deep along local Z
  // (wings, fins, blades).
  MeshKit& slab(const std::vector<Vec2>& outline, float thickness, Color color,
                const Placement& p = {});

  Mesh& mesh() { return *mesh_; }
  std::shared_ptr<Mesh> build() { return mesh_; }

  // Smooth per-vertex normals from the triangles (area weighted).
  static void smoothNormals(Mesh& m);
  // Sets every uv of the vertices from `first` on to one point of the texture.
  static void flatUv(Mesh& m, size_t first, Vec2 uv);

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace rw
