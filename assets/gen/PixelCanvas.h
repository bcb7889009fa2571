// PixelCanvas: a small painter for the game's pictures. Shapes are signed-distance
// functions (negative inside, in pixels) with bounds, so every edge is anti-aliased and
// only the pixels a shape can touch are visited. Coordinates have their origin at the
// bottom-left, like the textures and the screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rw {

struct Shape {
  std::function<float(Vec2)> distance;
  Rect bounds;
};

class PixelCanvas {
 public:
  using Paint = std::function<Color(Vec2)>;

  PixelCanvas(int width, int height, Color fill = Color::clear());
  int width() const { return width_; }
  int height() const { return height_; }

  // Lays `paint` over the canvas inside the shape; `softness` widens the edge (shadows, glows).
  void draw(const Shape& s, const Paint& paint, float softness = 1.f);
  void draw(const Shape& s, Color c, float softness = 1.f);
  // Runs `f` on every pixel (backgrounds, noise, stripes).
  void each(const std::function<Color(Vec2, Color)>& f);
  std::shared_ptr<Texture> toTexture(const std::string& name) const;
  // A texture of the given size whose pixels `paint` lays on a fresh canvas the first time
  // they are used (Texture::rgba): a picture nothing draws is never painted.
  static std::shared_ptr<Texture> later(const std::string& name, int width, int height,
                                        std::function<void(PixelCanvas&)> paint);

  static Shape roundRect(Rect r, float radius);
  static Shape circle(Vec2 centre, float radius);
  static Shape ring(Vec2 centre, float radius, float thickness);
  // A thick line with round ends.
  static Shape segment(Vec2 a, Vec2 b, float radius);
  static Shape polygon(std::vector<Vec2> points);
  // A thick arc from one angle to another, counter-clockwise, degrees from +X.
  static Shape arc(Vec2 centre, float radius, float thickness, float fromDeg, float toDeg);
  // A band of the given thickness just inside the shape's edge.
  static Shape outline(const Shape& s, float thickness);
  static Shape moved(const Shape& s, Vec2 by);
  static Shape unite(const Shape& a, const Shape& b);
  // Parts of `a` outside `b`.
  static Shape cut(const Shape& a, const Shape& b);
  // A vertical gradient from `bottom` at y0 to `top` at y1.
  static Paint vertical(Color bottom, Color top, float y0, float y1);

 private:
  void writeTo(std::vector<uint8_t>& rgba) const;
  int width_;
  int height_;
  std::vector<Color> pixels_;
};

}  // namespace rw
