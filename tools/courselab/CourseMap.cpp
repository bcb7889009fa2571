/*
 * Draws a course and the lines driven on it into an RGB buffer in memory and saves that as a PNG.
 * A pass over the marks and line points finds the world rectangle to show, which fixes the
 * picture's scale and size. Shapes are then turned from metres to pixels and painted one over
 * another: solids first, then the driven lines, then the rings, gate and start, so that the marks
 * stay visible on top.
 */
#include "CourseMap.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace rw::courselab {

namespace {

class Picture {
 public:
  Picture(Vec2 low, Vec2 high, int size) : low_(low) {
    // One scale serves both axes, so shapes keep their proportions: 300 by 150 m at size 900 gives
    // 3 pixels a metre.
    scale_ = static_cast<float>(size) / std::max(high.x - low.x, high.y - low.y);
    width_ = static_cast<int>((high.x - low.x) * scale_) + 1;
    height_ = static_cast<int>((high.y - low.y) * scale_) + 1;
    pixels_.assign(static_cast<size_t>(width_ * height_ * 3), 0);
  }

  // North up: world +Z is the picture's top.
  Vec2 toPixel(Vec2 world) const {
    // Rows count downwards from the top, so the northward distance is taken off the height.
    return {(world.x - low_.x) * scale_, static_cast<float>(height_) - (world.y - low_.y) * scale_};
  }
  float pixels(float metres) const { return metres * scale_; }

  void fill(const uint8_t rgb[3]) {
    for (size_t i = 0; i < pixels_.size(); i += 3) std::copy(rgb, rgb + 3, pixels_.begin() + i);
  }
  void dot(Vec2 p, float radius, const uint8_t rgb[3]) {
    for (int y = static_cast<int>(p.y - radius) - 1; y <= static_cast<int>(p.y + radius) + 1; ++y)
      for (int x = static_cast<int>(p.x - radius) - 1; x <= static_cast<int>(p.x + radius) + 1; ++x)
        if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) <= radius * radius) set(x, y, rgb);
  }
  void segment(Vec2 a, Vec2 b, float width, const uint8_t rgb[3]) {
    // One dot for each pixel of the longer axis leaves no gaps; the 1 added keeps the division
    // below from being by zero when both ends are the same.
    const int steps = static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))) + 1;
    for (int i = 0; i <= steps; ++i)
      dot(a + (b - a) * (static_cast<float>(i) / steps), width / 2, rgb);
  }
  // A box on the water, filled.
  void box(const WaterBox& b, const uint8_t rgb[3]) {
    const Vec2 side{b.along.y, -b.along.x};
    // Half a pixel at a time, so that a box turned at an angle is filled without holes.
    const float step = 0.5f / scale_;
    for (float u = -b.half.x; u <= b.half.x; u += step)
      for (float v = -b.half.y; v <= b.half.y; v += step) {
        const Vec2 p = toPixel(b.centre + side * u + b.along * v);
        set(static_cast<int>(p.x), static_cast<int>(p.y), rgb);
      }
  }
  bool save(const std::string& file) const {
    return stbi_write_png(file.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
  }

 private:
  void set(int x, int y, const uint8_t rgb[3]) {
    // The clipping for every shape is done here; the callers pass coordinates off the picture
    // freely.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::copy(rgb, rgb + 3, pixels_.begin() + static_cast<std::ptrdiff_t>((y * width_ + x) * 3));
  }

  Vec2 low_;
  float scale_ = 1;
  int width_ = 1, height_ = 1;
  std::vector<uint8_t> pixels_;
};

const uint8_t kSea[3] = {28, 70, 120}, kLand[3] = {196, 176, 112}, kWall[3] = {225, 225, 230},
              kRing[3] = {255, 150, 20}, kGate[3] = {255, 255, 255};

}  // namespace

bool writeCourseMap(const ModelCourse& course, const std::vector<MapLine>& lines,
                    const std::string& file, int size) {
  // The rings, the gate, the start and the lines, with room round them.
  Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  auto grow = [&](Vec2 p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  };
  // Solids do not widen the view, so an island far from the marks is cut off at the picture's
  // edge.
  for (const WaterBox& r : course.rings) grow(r.centre);
  grow(course.gate.centre);
  grow({course.start.x, course.start.z});
  for (const MapLine& l : lines)
    for (Vec2 p : l.points) grow(p);
  // The margin also gives a single point a 90 by 90 m view, so Picture never divides by a zero
  // extent.
  constexpr float kMargin = 45;
  low = low - Vec2{kMargin, kMargin};
  high = high + Vec2{kMargin, kMargin};
  Picture pic(low, high, size);
  pic.fill(kSea);
  for (const WaterDisc& d : course.discs)
    pic.dot(pic.toPixel(d.centre), pic.pixels(d.radius), kLand);
  for (const WaterBox& b : course.boxes) pic.box(b, kWall);
  // Each line needs at least as many speeds as points, since one index reads both.
  for (const MapLine& l : lines)
    for (size_t i = 0; i < l.points.size(); ++i) {
      // Darker where the craft was slow.
      const float shade = 0.35f + 0.65f * std::clamp(l.speeds[i] / 25.f, 0.f, 1.f);
      // Speed 12.5 gives a shade of 0.675; a standstill or reverse gives 0.35, which still shows.
      const uint8_t rgb[3] = {static_cast<uint8_t>(l.rgb[0] * shade),
                              static_cast<uint8_t>(l.rgb[1] * shade),
                              static_cast<uint8_t>(l.rgb[2] * shade)};
      pic.dot(pic.toPixel(l.points[i]), 1.2f, rgb);
    }
  auto across = [&](const WaterBox& b, const uint8_t rgb[3], float width) {
    const Vec2 side{b.along.y, -b.along.x};
    pic.segment(pic.toPixel(b.centre - side * b.half.x), pic.toPixel(b.centre + side * b.half.x),
                width, rgb);
  };
  for (const WaterBox& r : course.rings) across(r, kRing, 4);
  across(course.gate, kGate, 4);
  pic.dot(pic.toPixel({course.start.x, course.start.z}), 5, kGate);
  return pic.save(file);
}

}  // namespace rw::courselab
