/*
 * Rasterizes distance-function shapes into a grid of float colours and turns that grid into RGBA
 * bytes for textures. The shape builders return a closure and a box, and the combining ones wrap
 * the closures they are given; no pixel changes until draw() walks the box, turns distance into
 * coverage and blends the paint in. Order matters, since a later shape covers an earlier one.
 * toTexture() converts the grid at once, while later() leaves the painting for the texture to run
 * on demand.
 */
#include "assets/gen/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Source-over with straight (not premultiplied) alpha, so the mix is divided by the resulting
// alpha. White at coverage 0.5 over opaque black gives a = 0.5, outA = 1 and grey 0.5. When both
// sides are transparent, outA is 0 and the early return avoids that division.
Color over(Color dst, Color src, float coverage) {
  const float a = clamp01(src.a * coverage);
  const float outA = a + dst.a * (1.f - a);
  if (outA <= 1e-6f) return Color::clear();
  auto ch = [&](float s, float d) { return (s * a + d * dst.a * (1.f - a)) / outA; };
  return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), outA};
}

Rect grow(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect join(Rect a, Rect b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width);
  const float y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// pixels_ is sized from width_ and height_, so those two must stay declared before it in the
// class. A size of zero or less becomes 1.
PixelCanvas::PixelCanvas(int width, int height, Color fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

void PixelCanvas::draw(const Shape& s, const Paint& paint, float softness) {
  // The soft edge reaches half of `softness` beyond the outline, so the box is widened before it
  // is clipped to the canvas.
  const Rect b = grow(s.bounds, softness + 1.f);
  const int x0 = std::max(0, int(std::floor(b.x))), y0 = std::max(0, int(std::floor(b.y)));
  const int x1 = std::min(width_, int(std::ceil(b.x + b.width)));
  const int y1 = std::min(height_, int(std::ceil(b.y + b.height)));
  // The floor keeps the division by `soft` below valid when a caller asks for a hard edge with
  // softness 0.
  const float soft = std::max(softness, 0.01f);
  const float edge = 0.5f * soft;
  for (int y = y0; y < y1; ++y) {
    // Distances change by at most a pixel per pixel, so one reading far outside (or deep
    // inside) vouches for the next few pixels of the row without asking the shape again.
    int clearAhead = 0, solidAhead = 0;
    for (int x = x0; x < x1; ++x) {
      float cover = 1.f;
      if (clearAhead > 0) {
        --clearAhead;
        continue;
      }
      if (solidAhead > 0) {
        --solidAhead;
      } else {
        const float d = s.distance({float(x) + 0.5f, float(y) + 0.5f});
        // Coverage is 0.5 on the outline itself. With softness 1 it reaches 1 at d = -0.5 and 0 at
        // d = 0.5.
        cover = clamp01(0.5f - d / soft);
        // With d = 10.3 and edge = 0.5 the next 9 pixels are skipped: the ninth is still at least
        // 1.3 away. A distance function that changes faster than one per pixel would lose parts of
        // its shape here.
        if (d > edge) clearAhead = int(d - edge);
        if (d < -edge) solidAhead = int(-d - edge);
        if (cover <= 0.f) continue;
      }
      const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
      Color& px = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + size_t(x)];
      const Color src = paint(p);
      // An opaque paint at full coverage replaces the pixel, which is what over() would give,
      // without its arithmetic.
      px = cover >= 1.f && src.a >= 1.f ? src : over(px, src, cover);
    }
  }
}

void PixelCanvas::draw(const Shape& s, Color c, float softness) {
  draw(
      s, [c](Vec2) { return c; }, softness);
}

void PixelCanvas::each(const std::function<Color(Vec2, Color)>& f) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Color& px = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + size_t(x)];
      px = f({float(x) + 0.5f, float(y) + 0.5f}, px);
    }
}

void PixelCanvas::writeTo(std::vector<uint8_t>& rgba) const {
  rgba.resize(pixels_.size() * 4);
  // Adding 0.5 rounds to the nearest byte instead of truncating, and the clamp keeps overbright
  // colours from wrapping: 0.5 becomes 128, 1.2 becomes 255.
  auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.f + 0.5f); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    rgba[i * 4] = byte(c.r);
    rgba[i * 4 + 1] = byte(c.g);
    rgba[i * 4 + 2] = byte(c.b);
    rgba[i * 4 + 3] = byte(c.a);
  }
}

std::shared_ptr<Texture> PixelCanvas::toTexture(const std::string& name) const {
  auto t = std::make_shared<Texture>(name);
  t->width = width_;
  t->height = height_;
  writeTo(t->rgba());
  t->revision = 1;
  return t;
}

std::shared_ptr<Texture> PixelCanvas::later(const std::string& name, int width, int height,
                                            std::function<void(PixelCanvas&)> paint) {
  auto t = std::make_shared<Texture>(name);
  t->width = width;
  t->height = height;
  t->revision = 1;
  // `paint` runs after this call has returned, so whatever it captured by reference must still be
  // alive then.
  t->paintLater([width, height, paint = std::move(paint)](std::vector<uint8_t>& rgba) {
    PixelCanvas c(width, height);
    paint(c);
    c.writeTo(rgba);
  });
  return t;
}

// Measures from an inner box shrunk by the radius, then takes the radius off again. Past a corner
// of that box the distance is Euclidean, which rounds the corner; inside it, the nearer side
// counts. A 100 x 40 rect with radius 30 is capped to 20, so it becomes a pill whose centre reads
// -20.
Shape PixelCanvas::roundRect(Rect r, float radius) {
  radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
  const Vec2 c = r.center();
  const Vec2 half{r.width * 0.5f - radius, r.height * 0.5f - radius};
  return {[c, half, radius](Vec2 p) {
            const float qx = std::abs(p.x - c.x) - half.x, qy = std::abs(p.y - c.y) - half.y;
            const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
          },
          r};
}

Shape PixelCanvas::circle(Vec2 centre, float radius) {
  return {[centre, radius](Vec2 p) { return (p - centre).length() - radius; },
          {centre.x - radius, centre.y - radius, radius * 2, radius * 2}};
}

Shape PixelCanvas::ring(Vec2 centre, float radius, float thickness) {
  const float h = thickness * 0.5f;
  return {[centre, radius, h](Vec2 p) { return std::abs((p - centre).length() - radius) - h; },
          grow({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, h)};
}

Shape PixelCanvas::segment(Vec2 a, Vec2 b, float radius) {
  const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
  return {[a, b, radius](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            const float len = dot2(ba, ba);
            // Projects p on the line and clamps to its ends, which makes the round caps. When a
            // equals b the length is 0 and the shape is a plain circle.
            const float h = len > 0 ? clamp01(dot2(pa, ba) / len) : 0.f;
            return (pa - ba * h).length() - radius;
          },
          grow(box, radius)};
}

Shape PixelCanvas::polygon(std::vector<Vec2> pts) {
  Rect box{};
  if (!pts.empty()) {
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Vec2& v : pts) {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
    }
    box = {x0, y0, x1 - x0, y1 - y0};
  }
  return {[pts = std::move(pts)](Vec2 p) {
            // Fewer than three points enclose nothing, so the shape reads as far outside
            // everywhere. The value still fits the int that draw() makes of it.
            if (pts.size() < 3) return 1e9f;
            float d = dot2(p - pts[0], p - pts[0]);
            float s = 1.f;
            // j trails i by one and starts at the last point, so the closing edge is included. d
            // keeps the smallest squared distance to an edge, and a single root is taken at the
            // end.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
              const Vec2 e = pts[j] - pts[i], w = p - pts[i];
              const Vec2 b = w - e * clamp01(dot2(w, e) / std::max(dot2(e, e), 1e-9f));
              d = std::min(d, dot2(b, b));
              const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
              // Flips the sign for each edge that a ray from p crosses, so an odd number of
              // crossings means inside. Upward and downward edges are both handled, hence the
              // points may run clockwise or counter-clockwise.
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          box};
}

Shape PixelCanvas::arc(Vec2 centre, float radius, float thickness, float fromDeg, float toDeg) {
  const float h = thickness * 0.5f;
  const float a0 = fromDeg * kDeg2Rad, a1 = toDeg * kDeg2Rad;
  const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
  const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
  return {[=](Vec2 p) {
            const Vec2 d = p - centre;
            float a = std::atan2(d.y, d.x);
            // Angle travelled from the start. For an arc from 90 to 270 degrees, a point at -135
            // gives -225, then 135 after the turn is added, which is within the sweep of 180. An
            // arc through 0 is passed as 300 to 390: with toDeg below fromDeg just the two end
            // caps remain.
            float rel = a - a0;
            while (rel < 0) rel += 2 * kPi;
            if (rel <= a1 - a0) return std::abs(d.length() - radius) - h;
            return std::min((p - e0).length(), (p - e1).length()) - h;
          },
          grow({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, h)};
}

Shape PixelCanvas::outline(const Shape& s, float thickness) {
  auto f = s.distance;
  const float h = thickness * 0.5f;
  // With thickness 4, h is 2: the edge (f = 0) reads 0, two pixels in reads -2 and four pixels in
  // reads 0 again. The band lies inside the shape, so the old bounds still hold.
  return {[f, h](Vec2 p) { return std::abs(f(p) + h) - h; }, s.bounds};
}

Shape PixelCanvas::moved(const Shape& s, Vec2 by) {
  auto f = s.distance;
  return {[f, by](Vec2 p) { return f(p - by); },
          {s.bounds.x + by.x, s.bounds.y + by.y, s.bounds.width, s.bounds.height}};
}

Shape PixelCanvas::unite(const Shape& a, const Shape& b) {
  auto fa = a.distance, fb = b.distance;
  return {[fa, fb](Vec2 p) { return std::min(fa(p), fb(p)); }, join(a.bounds, b.bounds)};
}

Shape PixelCanvas::cut(const Shape& a, const Shape& b) {
  auto fa = a.distance, fb = b.distance;
  // Negating b's distance swaps its inside and outside. Cutting can just remove area, so a's
  // bounds are enough.
  return {[fa, fb](Vec2 p) { return std::max(fa(p), -fb(p)); }, a.bounds};
}

PixelCanvas::Paint PixelCanvas::vertical(Color bottom, Color top, float y0, float y1) {
  return [=](Vec2 p) {
    // The colour holds steady beyond both ends. The minimum span avoids dividing by zero, so equal
    // y0 and y1 give a hard step.
    const float t = clamp01((p.y - y0) / std::max(y1 - y0, 1e-3f));
    return Color{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                 bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
  };
}

}  // namespace rw
