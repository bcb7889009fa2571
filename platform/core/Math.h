// Math for the game: 32-bit float vectors and rotation quaternions.
//
// Frames are left-handed: +X right, +Y up, +Z forward. Angles are degrees at
// every public surface. A positive angle about an axis turns counter-clockwise
// looking along that axis (about Y: nose right; about X: nose down).
// Euler angles (x, y, z) mean: turn z about Z, then x about X, then y about Y.
// Every interpolation clamps its parameter to [0, 1].
// The trigonometry behind rotations is the game's own (StableMath.h), so a rotation comes out
// the same to the bit on every platform.
#pragma once

#include <cmath>
#include <cstdint>

namespace rw {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Wraps t into [0, length).
float repeat(float t, float length);
// Signed shortest difference from angle a to angle b, in (-180, 180].
float deltaAngle(float a, float b);
// Interpolates angles along the shorter arc.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  static Vec2 lerp(Vec2 a, Vec2 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrLength() const { return x * x + y * y + z * z; }
  Vec3 normalized() const;
  static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  static Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
  }
  // Angle between two directions in degrees, in [0, 180].
  static float angle(Vec3 a, Vec3 b);
  static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  bool operator==(const Quat&) const = default;

  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  static float dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Rotation of angleDeg degrees about axis (need not be unit length).
  static Quat angleAxis(float angleDeg, Vec3 axis);
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Euler angles of this rotation, each in [0, 360).
  Vec3 eulerAngles() const;
  // Rotation whose forward axis is `forward` and whose up axis leans towards `up`.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat fromToRotation(Vec3 from, Vec3 to);
  // Normalised linear interpolation (shorter way round).
  static Quat lerp(const Quat& a, const Quat& b, float t);
  static Quat slerp(const Quat& a, const Quat& b, float t);
  static Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
  // Angle between two rotations in degrees, in [0, 180].
  static float angle(const Quat& a, const Quat& b);
};

// Euler angles each wrapped into [0, 360).
Vec3 wrapEuler(Vec3 deg);

}  // namespace rw

namespace rw {

// RGBA colour, components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A screen rectangle: x, y, width, height in pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  bool operator==(const Rect&) const = default;
  bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace rw
