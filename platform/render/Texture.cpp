/*
 * Stores an image as four bytes per pixel, row by row, and converts colours to and from floats.
 * Each write that reaches the buffer raises `revision`, so a changed number tells that the pixels
 * may differ.
 */
#include "platform/render/Texture.h"

#include <cmath>

namespace rw {

namespace {
// Clamping first keeps the result within 0 to 255; 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); }
}  // namespace

std::shared_ptr<Texture> Texture::solid(const std::string& name, int w, int h, Color c) {
  auto t = std::make_shared<Texture>(name);
  t->resize(w, h, c);
  return t;
}

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  // Covers a buffer shorter than width and height imply.
  if (i + 3 >= rgba.size()) return Color::clear();
  return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

void Texture::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  if (i + 3 >= rgba.size()) return;
  rgba[i] = toByte(c.r);
  rgba[i + 1] = toByte(c.g);
  rgba[i + 2] = toByte(c.b);
  rgba[i + 3] = toByte(c.a);
  ++revision;
}

void Texture::resize(int w, int h, Color fillColor) {
  // Negative sizes become 0, which leaves an empty buffer.
  width = w < 0 ? 0 : w;
  height = h < 0 ? 0 : h;
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  fill(fillColor);
}

void Texture::fill(Color c) {
  const uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    for (size_t k = 0; k < 4; ++k) rgba[i + k] = px[k];
  ++revision;
}

}  // namespace rw
