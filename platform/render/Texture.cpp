/*
 * Keeps pixels as 4 bytes each, row by row, and puts off a painter's work until they are first
 * needed: both rgba() overloads go through paint(), and pixel, setPixel and fill reach the bytes
 * by way of them. setPixel and fill raise `revision` after they write.
 */
#include "platform/render/Texture.h"

#include <cmath>

namespace rw {

namespace {
// Rounds to the nearest byte: 0.5 gives 127.5 and so 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); }
}  // namespace

std::shared_ptr<Texture> Texture::solid(const std::string& name, int w, int h, Color c) {
  auto t = std::make_shared<Texture>(name);
  t->resize(w, h, c);
  return t;
}

void Texture::paint() const {
  if (!painter_) return;
  Painter painter = std::move(painter_);
  // Cleared before the call, so an rgba() reached from inside the painter returns at once instead
  // of painting again.
  painter_ = nullptr;
  rgba_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  painter(rgba_);
}

const std::vector<uint8_t>& Texture::rgba() const {
  paint();
  return rgba_;
}

std::vector<uint8_t>& Texture::rgba() {
  paint();
  return rgba_;
}

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  const std::vector<uint8_t>& px = rgba();
  // Callers can resize the vector through rgba(), so width and height alone do not prove the index
  // is in range.
  if (i + 3 >= px.size()) return Color::clear();
  return {px[i] / 255.f, px[i + 1] / 255.f, px[i + 2] / 255.f, px[i + 3] / 255.f};
}

void Texture::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  std::vector<uint8_t>& px = rgba();
  if (i + 3 >= px.size()) return;
  px[i] = toByte(c.r);
  px[i + 1] = toByte(c.g);
  px[i + 2] = toByte(c.b);
  px[i + 3] = toByte(c.a);
  ++revision;
}

void Texture::resize(int w, int h, Color fillColor) {
  width = w < 0 ? 0 : w;
  height = h < 0 ? 0 : h;
  painter_ = nullptr;  // new pixels replace any still to be painted
  rgba_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  fill(fillColor);
}

void Texture::fill(Color c) {
  const uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
  std::vector<uint8_t>& out = rgba();
  for (size_t i = 0; i + 3 < out.size(); i += 4)
    for (size_t k = 0; k < 4; ++k) out[i + k] = px[k];
  ++revision;
}

}  // namespace rw
