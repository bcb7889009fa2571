// MeshBuilder: procedural meshes for art code and tests (the game ships no model files).
// Every mesh has smooth normals and uvs in [0, 1]; triangles wind so that
// cross(b - a, c - a) points out of the surface. Sizes are world units; shapes are
// centred on the origin (the plane lies in y = 0; the torus rings the Y axis,
// lying in the XZ plane, and so suits the race's rings once turned upright).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace rw {

class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> box(const std::string& name, Vec3 size);
  static std::shared_ptr<Mesh> sphere(const std::string& name, float radius, int segments = 24,
                                      int rings = 16);
  // Axis along Y, with capped ends.
  static std::shared_ptr<Mesh> cylinder(const std::string& name, float radius, float height,
                                        int segments = 24);
  static std::shared_ptr<Mesh> torus(const std::string& name, float radius, float tubeRadius,
                                     int segments = 32, int tubeSegments = 12);
  // A grid of cellsX by cellsZ quads in the XZ plane, facing +Y (water, ground).
  static std::shared_ptr<Mesh> planeGrid(const std::string& name, float width, float depth,
                                         int cellsX, int cellsZ);
};

}  // namespace rw
