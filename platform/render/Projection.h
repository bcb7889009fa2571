// Projection: the view and projection matrices of a perspective camera, shared by the
// headless camera queries and the window build's renderer so both project identically.
//
// Frames are left-handed (+X right, +Y up, +Z forward). Clip space is the OpenGL one
// (x, y, z in [-1, 1] after the divide, w = distance along the camera's forward axis).
// Screen points are pixels with the origin at the bottom-left, y up, and z the distance
// in front of the camera (negative behind it).
#pragma once

#include "platform/core/Math.h"

namespace rw {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4 matrix (m[column * 4 + row]), the layout GL uniforms take.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 transformPoint(Vec3 p) const;  // w = 1, no divide

  static Mat4 identity() { return {}; }
  // Position, rotation and scale: the model matrix of a transform.
  static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
  // World to camera: the inverse of a camera's unscaled pose.
  static Mat4 view(Vec3 eye, Quat rotation);
  // Vertical field of view in degrees; aspect is width / height.
  static Mat4 perspective(float fovYDeg, float aspect, float nearClip, float farClip);
};

// One camera's view of the screen: everything the projections need.
struct CameraView {
  Vec3 position{};
  Quat rotation{};
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000.f;
  Rect pixelRect{0, 0, 1280, 720};  // the camera's part of the screen, pixels, bottom-left

  float aspect() const;
  Mat4 viewMatrix() const { return Mat4::view(position, rotation); }
  Mat4 projectionMatrix() const;
  Vec3 worldToScreen(Vec3 world) const;
  // The inverse: screen x, y in pixels and z the distance in front of the camera.
  Vec3 screenToWorld(Vec3 screen) const;
  // From the near plane through the screen point; direction is unit length.
  void screenRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
};

}  // namespace rw
