/*
 * Paints the craft's square textures and the ring's stripes. makePaint finds the style and seed
 * from the name and hands PixelCanvas a function that works in three passes: flat horizontal
 * bands, the style's pattern over them, then gloss and grain over both. That order matters,
 * because the first pass overwrites the whole canvas and the later ones build on the colours they
 * find. Low x is the stern, and y rises from the hull's bottom to the deck.
 */
#include "assets/gen/PaintArt.h"

#include <cmath>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/ArtTable.h"
#include "assets/gen/Palette.h"
#include "assets/gen/PixelCanvas.h"

namespace rw {

namespace {

using namespace palette;

enum class Pattern { Swoosh, Flames, Stripes, Chevrons, Dots, Zigzag, Tiger, Checker, Camo, Wave };

struct PaintStyle {
  const char* title;
  Color main;
  Color second;
  Color pin;
  Pattern pattern;
};

// A row's position is the paint's number: paint7 takes entry 7, Tiger. Reordering rows changes
// what existing names look like.
const PaintStyle kStyles[PaintArt::kPaintCount] = {
    {"Lagoon", kSeaShallow, kWhite, kSun, Pattern::Swoosh},
    {"Coral", kCoral, kSun, kWhite, Pattern::Wave},
    {"Sunburst", kSun, kCoral, kInk, Pattern::Flames},
    {"Midnight", kNavy, kLime, kWhite, Pattern::Stripes},
    {"Lime", kLime, kInk, kWhite, Pattern::Chevrons},
    {"Bubblegum", kPink, kWhite, kPurple, Pattern::Dots},
    {"Royal", kPurple, kSun, kWhite, Pattern::Zigzag},
    {"Tiger", kOrange, kInk, kWhite, Pattern::Tiger},
    {"Chequer", kWhite, kInk, kCoral, Pattern::Checker},
    {"Jungle", kOlive, shade(kLeaf, 0.7f), kSun, Pattern::Camo}};

constexpr float kS = PaintArt::kSize;
// The sides' band. It must keep covering CraftMeshes::kMainPaintV, 0.55, or the seat would no
// longer pick up the main colour.
constexpr float kSideLo = 0.30f * kS, kSideHi = 0.74f * kS;
// Patterns keep clear of the stern's first stretch, where the seat samples the main colour.
constexpr float kClearU = 0.14f * kS;

// Where a pattern does not reach, the per-pixel callbacks return px, the colour already there.
void drawPattern(PixelCanvas& c, const PaintStyle& st, uint32_t seed) {
  const Color s = st.second;
  const float mid = (kSideLo + kSideHi) * 0.5f, h = kSideHi - kSideLo;
  switch (st.pattern) {
    case Pattern::Swoosh:
      c.draw(PixelCanvas::polygon({{kClearU + 20, kSideLo},
                                   {kS * 0.55f, kSideLo},
                                   {kS * 0.98f, kSideHi},
                                   {kS * 0.7f, kSideHi}}),
             s);
      c.draw(PixelCanvas::polygon(
                 {{kS * 0.6f, kSideLo}, {kS * 0.68f, kSideLo}, {kS, kSideHi - 10}, {kS, kSideHi}}),
             st.pin);
      break;
    case Pattern::Wave:
      c.each([&](Vec2 p, Color px) {
        if (p.x < kClearU || p.y < kSideLo || p.y > kSideHi) return px;
        // Two full waves along the craft. The swing of 0.25 h plus the half width of 0.13 h
        // reaches 0.38 h from the middle, inside the band's 0.5 h.
        const float w = mid + std::sin(p.x / kS * 2.f * kPi * 2.f) * h * 0.25f;
        return std::abs(p.y - w) < h * 0.13f ? s : px;
      });
      break;
    case Pattern::Flames:
      for (int i = 0; i < 5; ++i) {
        const float y = kSideLo + h * (0.15f + 0.17f * float(i));
        // (i * 3) % 5 runs 0, 3, 1, 4, 2, so neighbouring flames differ in length. The longest is
        // 0.77 kS, putting its tip at 0.23 kS, still clear of kClearU.
        const float len = kS * (0.45f + 0.08f * float((i * 3) % 5));
        c.draw(PixelCanvas::polygon({{kS, y - 14}, {kS, y + 14}, {kS - len, y}}), s);
      }
      break;
    case Pattern::Stripes:
      // Each rectangle is kS wide but starts at kClearU, so its far rounded end falls off the
      // canvas and the stripe runs right to the nose.
      for (float y : {mid - h * 0.18f, mid + h * 0.18f})
        c.draw(PixelCanvas::roundRect({kClearU, y - 6, kS, 12}, 6), s);
      break;
    case Pattern::Chevrons:
      for (int i = 0; i < 4; ++i) {
        const float x = kS * (0.4f + 0.15f * float(i));
        c.draw(PixelCanvas::polygon({{x, kSideLo},
                                     {x + 20, kSideLo},
                                     {x + 50, mid},
                                     {x + 20, kSideHi},
                                     {x, kSideHi},
                                     {x + 30, mid}}),
               s);
      }
      break;
    case Pattern::Dots: {
      ArtRandom rnd(seed);
      // Centres start 12 pixels past kClearU and radii stay within 11, so no dot touches the
      // seat's patch.
      for (int i = 0; i < 26; ++i)
        c.draw(
            PixelCanvas::circle({rnd.range(kClearU + 12, kS), rnd.range(kSideLo + 8, kSideHi - 8)},
                                rnd.range(5, 11)),
            s);
      break;
    }
    case Pattern::Zigzag: {
      std::vector<Vec2> zig;
      for (int i = 0; i <= 8; ++i)
        zig.push_back({kClearU + (kS - kClearU) * float(i) / 8.f, mid + (i % 2 ? 18.f : -18.f)});
      for (size_t i = 0; i + 1 < zig.size(); ++i)
        c.draw(PixelCanvas::segment(zig[i], zig[i + 1], 6), s);
      break;
    }
    case Pattern::Tiger:
      c.each([&](Vec2 p, Color px) {
        if (p.x < kClearU || p.y < kSideLo || p.y > kSideHi) return px;
        const float n = ArtRandom::noise2(p.x * 0.03f, p.y * 0.05f, seed);
        // Unbent, the stripes repeat about every 57 pixels (2 pi / 0.11), and the 0.6 threshold
        // colours roughly 30% of each cycle. The noise shifts the phase, which bends them.
        const float band = std::sin(p.x * 0.11f + n * 5.f);
        return band > 0.6f ? s : px;
      });
      break;
    case Pattern::Checker:
      c.each([&](Vec2 p, Color px) {
        if (p.x < kS * 0.5f || std::abs(p.y - mid) > h * 0.25f) return px;
        // Adding h keeps the value positive before int() cuts towards zero; without it the squares
        // on either side of mid would merge into one of double height.
        const int cx = int(p.x / 16.f), cy = int((p.y - mid + h) / 16.f);
        return (cx + cy) % 2 ? s : px;
      });
      break;
    case Pattern::Camo:
      c.each([&](Vec2 p, Color px) {
        // Unlike the other per-pixel patterns, this one carries on above the sides, over the upper
        // pin line and the deck.
        if (p.x < kClearU || p.y < kSideLo - 0.5f || p.y > kS) return px;
        const float n = ArtRandom::fractal2(p.x * 0.025f, p.y * 0.025f, seed, 2);
        if (n > 0.6f) return s;
        if (n < 0.38f) return shade(st.main, 0.7f);
        return px;
      });
      break;
  }
}

std::shared_ptr<Texture> makePaint(const std::string& name) {
  // Reads only the last character, so this works for single-digit names; paint10 would come out as
  // style 0.
  const int index = name.back() - '0';
  const PaintStyle& st = kStyles[index];
  const uint32_t seed = ArtRandom::seedOf(name.c_str());
  // Capturing by value copies the style, even though st is a reference, so the function does not
  // depend on this call's locals.
  return PixelCanvas::later(name, PaintArt::kSize, PaintArt::kSize, [=](PixelCanvas& c) {
    const Color bottom = st.pattern == Pattern::Checker ? kNavy : shade(st.main, 0.45f);
    const Color deck = mix(st.main, kWhite, 0.25f);
    c.each([&](Vec2 p, Color) {
      // Brightens upwards from 0.8 at the keel to 1.0 at the pin line; halfway up it is 0.9.
      if (p.y < 0.26f * kS) return shade(bottom, 0.8f + 0.2f * p.y / (0.26f * kS));
      if (p.y < kSideLo) return st.pin;
      if (p.y < kSideHi) return st.main;
      if (p.y < 0.78f * kS) return st.pin;
      return deck;
    });
    drawPattern(c, st, seed);
    // A soft highlight near the gunwale and a little grain, so the paint reads as glossy.
    float gloss[PaintArt::kSize];
    for (int y = 0; y < PaintArt::kSize; ++y) {
      // A bell curve centred at 0.68 kS: 0.18 at its peak and about 0.066 twelve pixels away.
      // Working it out per row saves an exp for each pixel.
      const float d = (float(y) + 0.5f - 0.68f * kS) / 12.f;
      gloss[y] = std::exp(-d * d) * 0.18f;
    }
    // The offset seed keeps the grain from replaying the random numbers that placed the dots.
    ArtRandom grain(seed + 9u);
    c.each([&](Vec2 p, Color px) {
      // The row indexes gloss, so the canvas height and the array length must both stay kSize.
      const float k = gloss[int(p.y)] + (grain.unit() - 0.5f) * 0.03f;
      return Color{px.r + k, px.g + k, px.b + k, 1.f};
    });
  });
}

// Eight bands round the ring, lit along the tube.
std::shared_ptr<Texture> makeRingStripes(const std::string& name) {
  return PixelCanvas::later(name, 128, 32, [=](PixelCanvas& c) {
    c.each([](Vec2 p, Color) {
      const bool band = int(p.x / 16.f) % 2 == 0;
      // One full sine over the 32 rows, between 0.70 and 1.0, so the top and bottom edges meet
      // without a step.
      const float tube = 0.85f + 0.15f * std::sin(p.y / 32.f * 2.f * kPi);
      return shade(band ? kOrange : kWhite, tube);
    });
  });
}

// Names here must match the digits makePaint reads and the texture names in MaterialArt's table.
const ArtTable<Texture>& table() {
  static const ArtTable<Texture> t({{"paint0", makePaint},
                                    {"paint1", makePaint},
                                    {"paint2", makePaint},
                                    {"paint3", makePaint},
                                    {"paint4", makePaint},
                                    {"paint5", makePaint},
                                    {"paint6", makePaint},
                                    {"paint7", makePaint},
                                    {"paint8", makePaint},
                                    {"paint9", makePaint},
                                    {"ring_stripes", makeRingStripes}});
  return t;
}

}  // namespace

std::shared_ptr<Texture> PaintArt::make(const std::string& name) { return table().make(name); }
std::vector<std::string> PaintArt::names() { return table().names(); }
std::string PaintArt::title(int index) {
  // The range check comes first, so a bad index never reads outside kStyles.
  return index >= 0 && index < kPaintCount ? kStyles[index].title : "";
}

}  // namespace rw
