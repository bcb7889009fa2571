/*
 * Derives a mesh's bounds and smooth normals from its position and index arrays. Bounds of an
 * empty mesh are a default vector.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace rw {

Vec3 Mesh::boundsMin() const {
  if (positions.empty()) return {};
  Vec3 m = positions.front();
  for (Vec3 p : positions) m = {std::min(m.x, p.x), std::min(m.y, p.y), std::min(m.z, p.z)};
  return m;
}

Vec3 Mesh::boundsMax() const {
  if (positions.empty()) return {};
  Vec3 m = positions.front();
  for (Vec3 p : positions) m = {std::max(m.x, p.x), std::max(m.y, p.y), std::max(m.z, p.z)};
  return m;
}

void Mesh::computeNormals() {
  normals.assign(positions.size(), Vec3{});
  const size_t n = positions.size();
  // Face normals weighted by area (the unnormalised cross product) give smooth shading.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle naming a position past the end is skipped whole, before any array is read.
    if (a >= n || b >= n || c >= n) continue;
    Vec3 face = Vec3::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  // A vertex no triangle uses, or whose faces cancel out, has no direction to normalise and points
  // up.
  for (Vec3& v : normals) v = v.sqrLength() > 1e-20f ? v.normalized() : Vec3::up();
}

}  // namespace rw
