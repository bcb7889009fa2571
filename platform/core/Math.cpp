/*
 * Computes angle differences, vector steps and rotations. Angles come in and go out as degrees and
 * become radians just around the StableMath calls. A direction too short to normalise becomes the
 * zero vector, and the rotation builders answer that with the identity. The interpolations build
 * on one another: rotateTowards calls slerp, which hands nearly equal rotations to lerp.
 */
#include "platform/core/Math.h"

#include <algorithm>

#include "platform/core/StableMath.h"

namespace rw {

float repeat(float t, float length) {
  // floor rounds down, so negative values wrap upwards: repeat(-30, 360) is -30 + 360 = 330.
  float r = t - std::floor(t / length) * length;
  // Floating error can land exactly on `length`; fold it back to 0.
  if (r >= length) r = 0.f;
  return r;
}

float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.f);
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  if (d > 180.f) d -= 360.f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 Vec3::normalized() const {
  float len = length();
  if (len < 1e-12f) return {0, 0, 0};
  return *this / len;
}

float Vec3::angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.sqrLength() * b.sqrLength());
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos has no result.
  float c = clampf(dot(a, b) / denom, -1.f, 1.f);
  return stable::acos(c) * kRad2Deg;
}

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = d.length();
  if (len <= maxDelta || len < 1e-12f) return target;
  return current + d / len * maxDelta;
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = q v q*, expanded.
  Vec3 u{x, y, z};
  // Needs a unit quaternion. For 90 degrees about Y, u is (0, 0.707, 0) and w is 0.707; forward
  // gives t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is right.
  Vec3 t = Vec3::cross(u, v) * 2.f;
  return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
  // Summed in double: squares of components far from 1 would overflow a float, and a
  // quaternion read as [3e38, 3e38, 3e38, 3e38] would come out as zero.
  const double n = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                             static_cast<double>(z) * z + static_cast<double>(w) * w);
  if (n < 1e-12) return identity();
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
          static_cast<float>(w / n)};
}

namespace {

// A turn about an axis of unit length.
Quat turnAbout(float angleDeg, Vec3 unitAxis) {
  // A quaternion holds the sine and cosine of half the turn: 90 degrees gives 0.707 for both.
  float h = angleDeg * kDeg2Rad * 0.5f;
  float s = 0, c = 1;
  stable::sincos(h, s, c);
  return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, c};
}

}  // namespace

Quat Quat::angleAxis(float angleDeg, Vec3 axis) {
  Vec3 a = axis.normalized();
  if (a.sqrLength() == 0.f) return identity();
  return turnAbout(angleDeg, a);
}

// The three axes are of unit length already (normalising them gives the same bits).
Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts on a vector first, so this order must match the matrix that
  // eulerAngles takes apart.
  return turnAbout(yDeg, Vec3::up()) * turnAbout(xDeg, Vec3::right()) *
         turnAbout(zDeg, Vec3::forward());
}

Vec3 wrapEuler(Vec3 d) { return {repeat(d.x, 360.f), repeat(d.y, 360.f), repeat(d.z, 360.f)}; }

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Rotation matrix entries of R = Ry * Rx * Rz that the extraction needs.
  float r02 = 2.f * (q.x * q.z + q.w * q.y);
  float r12 = 2.f * (q.y * q.z - q.w * q.x);
  float r22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
  float r10 = 2.f * (q.x * q.y + q.w * q.z);
  float r11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
  float r00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
  float r20 = 2.f * (q.x * q.z - q.w * q.y);
  float sx = clampf(-r12, -1.f, 1.f);
  float ex = stable::asin(sx);
  float ey, ez;
  // Both atan2 pairs below carry a factor cos(x), which fades to zero near 90 degrees and leaves
  // only rounding noise. The limit switches over at about 89.7 degrees.
  if (std::fabs(sx) < 0.99999f) {
    ey = stable::atan2(r02, r22);
    ez = stable::atan2(r10, r11);
  } else {
    // Looking straight up or down: yaw and roll share one axis; keep it all in yaw.
    ey = stable::atan2(-r20, r00);
    ez = 0.f;
  }
  return wrapEuler(Vec3{ex, ey, ez} * kRad2Deg);
}

namespace {
// The axes are the columns of a rotation matrix, so they must be perpendicular unit vectors with
// xAxis = yAxis cross zAxis. The branches pick a component that is not small, which keeps the
// divisor s away from zero. A half turn about Y has trace -1 and m11 = 1, so s is 4 and the result
// (0, 1, 0, 0).
Quat fromBasis(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis) {
  float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
  float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
  float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.f) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() == 0.f) return identity();
  Vec3 r = Vec3::cross(up, f);
  if (r.sqrLength() < 1e-12f) {
    // Up is parallel to forward: pick any perpendicular right axis.
    r = Vec3::cross(std::fabs(f.y) < 0.9f ? Vec3::up() : Vec3::forward(), f);
  }
  r = r.normalized();
  Vec3 u = Vec3::cross(f, r);
  return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = Vec3::dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite directions have a zero cross product, so a perpendicular axis is chosen instead.
  // Crossing with right fails when a lies along X, and up then serves.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::cross(Vec3::right(), a);
    if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
    return angleAxis(180.f, axis);
  }
  Vec3 c = Vec3::cross(a, b);
  // Cross product and 1 + d are the wanted quaternion scaled by twice the cosine of the half
  // angle, so normalising finishes it without trigonometry.
  return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

Quat Quat::lerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  float sign = dot(a, b) < 0.f ? -1.f : 1.f;
  Quat r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
         a.w + (b.w * sign - a.w) * t};
  return r.normalized();
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  float c = dot(a, b);
  Quat e = b;
  // A quaternion and its negation are the same rotation; flipping one end takes the shorter way
  // round.
  if (c < 0.f) {
    c = -c;
    e = {-b.x, -b.y, -b.z, -b.w};
  }
  // For nearly equal rotations sin(theta) is close to zero, and the divisions below would lose
  // their precision.
  if (c > 0.9995f) return lerp(a, e, t);
  float theta = stable::acos(clampf(c, -1.f, 1.f));
  float s = stable::sin(theta);
  float wa = stable::sin((1.f - t) * theta) / s;
  float wb = stable::sin(t * theta) / s;
  return Quat{a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb, a.w * wa + e.w * wb}
      .normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
  // The dot product is the cosine of half the angle, hence the doubling; its absolute value treats
  // q and -q as one rotation.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.f);
  return d > 0.9999999f ? 0.f : stable::acos(d) * 2.f * kRad2Deg;
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float ang = angle(from, to);
  if (ang <= 0.f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a larger limit than the angle is cut to 1,
  // so the turn stops at the target.
  return slerp(from, to, std::min(1.f, maxDegrees / ang));
}

}  // namespace rw
