/*
 * Builds the camera and model matrices and converts between world and screen points. worldToScreen
 * goes through the view and projection matrices, while screenToWorld undoes the same mapping
 * directly from the field of view, so a change to one must be matched in the other. screenRay is
 * built on screenToWorld. The matrix builders start from the identity and overwrite only the
 * entries they need.
 */
#include "platform/render/Projection.h"

#include <cmath>

namespace rw {

namespace {
// Keeps the divide finite for points in the camera's own plane.
float safeW(float w) {
  constexpr float kTiny = 1e-6f;
  // The sign survives, so a point just behind the camera is not flipped to the front.
  if (std::fabs(w) >= kTiny) return w;
  return w < 0 ? -kTiny : kTiny;
}
}  // namespace

// Column vectors are used, so the product applies `o` first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r;
  // The columns are the rotated axes, each stretched by its own scale, so scaling happens before
  // rotation. The bottom row stays 0, 0, 0, 1 from the identity.
  const Vec3 axes[3] = {rotation * Vec3::right() * scale.x, rotation * Vec3::up() * scale.y,
                        rotation * Vec3::forward() * scale.z};
  for (int col = 0; col < 3; ++col) {
    r.at(0, col) = axes[col].x;
    r.at(1, col) = axes[col].y;
    r.at(2, col) = axes[col].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
  // The inverse of a rotation followed by a translation: transposed axes, rotated -eye.
  Mat4 r;
  const Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(),
                        rotation * Vec3::forward()};
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = axes[row].x;
    r.at(row, 1) = axes[row].y;
    r.at(row, 2) = axes[row].z;
    // Moves the eye to the origin: the distance of the eye along each camera axis is subtracted.
    r.at(row, 3) = -Vec3::dot(axes[row], eye);
  }
  return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearClip, float farClip) {
  Mat4 r;
  // Scales the edge of the view to 1: at 90 degrees f is 1, so a point as high as it is far lands
  // on the top edge.
  const float f = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  const float depth = farClip - nearClip;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // Left-handed: the camera looks along +z, so clip w is +z and depth grows with distance.
  r.at(2, 2) = (farClip + nearClip) / depth;
  // Together with the entry above, this maps nearClip to -1 and farClip to 1 after the divide. For
  // clips 1 and 3 the entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r.at(2, 3) = -2.f * farClip * nearClip / depth;
  r.at(3, 2) = 1.f;
  // Clears the identity's 1, so that w is exactly the camera-space z.
  r.at(3, 3) = 0.f;
  return r;
}

float CameraView::aspect() const {
  return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.f;
}

Mat4 CameraView::projectionMatrix() const {
  return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
}

Vec3 CameraView::worldToScreen(Vec3 world) const {
  const Vec3 v = viewMatrix().transformPoint(world);
  const Vec4 clip = projectionMatrix() * Vec4{v.x, v.y, v.z, 1};
  const float w = safeW(clip.w);
  const float ndcX = clip.x / w, ndcY = clip.y / w;
  // The range -1 to 1 becomes pixels within the camera's own rectangle: in a 1280 x 720 one at the
  // origin, (0, 0) lands on (640, 360). The returned z is the camera-space distance, not the clip
  // depth, which is what screenToWorld expects back.
  return {pixelRect.x + (ndcX + 1.f) * 0.5f * pixelRect.width,
          pixelRect.y + (ndcY + 1.f) * 0.5f * pixelRect.height, v.z};
}

Vec3 CameraView::screenToWorld(Vec3 screen) const {
  const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // A rectangle without width or height has no position to measure, so the point counts as centred
  // on that axis.
  const float ndcX =
      pixelRect.width > 0 ? (screen.x - pixelRect.x) / pixelRect.width * 2.f - 1.f : 0;
  const float ndcY =
      pixelRect.height > 0 ? (screen.y - pixelRect.y) / pixelRect.height * 2.f - 1.f : 0;
  // At distance z the view reaches tanHalf * z above its centre, and aspect() times that to the
  // side.
  const Vec3 local{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
  return position + rotation * local;
}

void CameraView::screenRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
  const Vec3 onNear = screenToWorld({screen.x, screen.y, nearClip});
  // Any second depth on the same line would do; one unit further avoids depending on farClip.
  const Vec3 onFar = screenToWorld({screen.x, screen.y, nearClip + 1.f});
  origin = onNear;
  direction = (onFar - onNear).normalized();
}

}  // namespace rw
