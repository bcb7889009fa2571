// Mesh: triangle geometry shared by renderers and mesh colliders. Generated in code
// (the game ships no model files) or loaded by name through the asset library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace rw {

class Mesh : public Asset {
 public:
  using Asset::Asset;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, or empty
  std::vector<Vec2> uvs;      // one per position, or empty
  std::vector<Color> colors;  // one per position, or empty
  std::vector<uint32_t> indices;  // three per triangle

  // Axis-aligned bounds of the positions, in the mesh's own frame.
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  // Fills `normals` with smooth per-vertex normals from the triangles.
  void computeNormals();
};

}  // namespace rw
