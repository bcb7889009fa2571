// Mesh: triangle geometry shared by renderers and mesh colliders. Generated in code
// (the game ships no model files) or loaded by name through the asset library.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace rw {

class Mesh : public Asset {
 public:
  using Asset::Asset;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position, or empty
  std::vector<Vec2> uvs;          // one per position, or empty
  std::vector<Color> colors;      // one per position, or empty
  std::vector<uint32_t> indices;  // three per triangle

  // A coarser stand-in for when the mesh is drawn small (distant islands, trees, rocks),
  // or null; a stand-in may have a coarser one of its own for when it is smaller still
  // (the far islands and fences). Only drawing uses them: colliders and bounds keep to
  // this mesh.
  std::shared_ptr<const Mesh> coarse;
  // Below this share of the view's height, a mesh's bounding sphere is drawn coarse.
  static constexpr float kCoarseBelow = 0.12f;
  float coarseBelow = kCoarseBelow;
  // The cut to draw when the mesh's bounding sphere spans `viewShare` of the view's height:
  // down the stand-ins while the share is below each one's threshold.
  const Mesh& forViewShare(float viewShare) const {
    const Mesh* m = this;
    while (m->coarse && viewShare < m->coarseBelow) m = m->coarse.get();
    return *m;
  }

  // Axis-aligned bounds of the positions, in the mesh's own frame.
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  // Fills `normals` with smooth per-vertex normals from the triangles.
  void computeNormals();
};

}  // namespace rw
