// ScreenImage: a screenshot read back for the window tests, with the mean colour and the
// spread of brightness of a rectangle given in screen pixels (origin bottom-left), and the
// share of its pixels near a colour.
#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rw::test {

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // RGBA, rows top to bottom
  bool load(const std::string& file) {
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    px.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
  }
  // Mean colour and the share of near-white pixels in a rectangle given bottom-left based.
  struct Stats {
    double r = 0, g = 0, b = 0, luma = 0, spread = 0, white = 0, matching = 0;
  };
  // `ink`: the share of pixels close to this colour is counted in `matching`.
  Stats stats(Rect r, Color ink = Color::white()) const {
    Stats s;
    int x0 = std::max(0, int(r.x)), x1 = std::min(w, int(r.x + r.width));
    int y0 = std::max(0, int(r.y)), y1 = std::min(h, int(r.y + r.height));
    double n = 0, sumSq = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        s.r += p[0];
        s.g += p[1];
        s.b += p[2];
        s.luma += l;
        sumSq += l * l;
        if (p[0] > 225 && p[1] > 225 && p[2] > 225) s.white += 1;
        double dr = p[0] - ink.r * 255, dg = p[1] - ink.g * 255, db = p[2] - ink.b * 255;
        if (dr * dr + dg * dg + db * db < 40.0 * 40.0) s.matching += 1;
        n += 1;
      }
    if (n == 0) return s;
    s.r /= n;
    s.g /= n;
    s.b /= n;
    s.luma /= n;
    s.spread = std::sqrt(std::max(0.0, sumSq / n - s.luma * s.luma));
    s.white /= n;
    s.matching /= n;
    return s;
  }
};

inline double colourDistance(const Image::Stats& a, const Image::Stats& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

}  // namespace rw::test
