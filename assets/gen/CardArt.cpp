/*
 * Paints the interface's flat pictures: hint and promo cards, the logo, the desktop icon, the
 * speedometer and its needle, the crosshair, target markers and the squadron badge. CardArt::make
 * looks a name up in one table and calls its maker, which hands a size and a painting lambda to
 * PixelCanvas::later. Each painter builds its picture back to front from shared helpers, so the
 * order of the draw calls decides what covers what. Coordinates are in pixels with y growing
 * upward, and angles run anticlockwise from the right.
 */
#include "assets/gen/CardArt.h"

#include <cmath>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/ArtTable.h"
#include "assets/gen/Palette.h"
#include "assets/gen/PixelCanvas.h"

namespace rw {

namespace {

using namespace palette;
using PC = PixelCanvas;

// The card scenes below use fixed coordinates that assume this size, and skyAt ends its gradient
// at kCardH, so a new size means repositioning the scenes as well.
constexpr int kCardW = 512, kCardH = 256;

// A rounded picture frame: the scene painted by `inside`, clipped to the card.
void framed(PixelCanvas& c, const PixelCanvas::Paint& inside) {
  // On a 512 by 256 card this spans x 6 to 506 and y 8 to 250. The margin leaves room for the
  // shadow, which goes down first, 3 pixels lower, so that the body covers all but its edge.
  const Rect body{6, 8, float(c.width()) - 12, float(c.height()) - 14};
  c.draw(PC::moved(PC::roundRect(body, 28), {0, -3}), withAlpha(kInk, 0.45f), 6.f);
  c.draw(PC::roundRect(body, 28), inside);
}

// Strokes the border along the same rectangle and corner radius as framed, so the two must change
// together. Painters call it last, which keeps the border on top of scenery that reaches the
// card's edge.
void rim(PixelCanvas& c) {
  const Rect body{6, 8, float(c.width()) - 12, float(c.height()) - 14};
  c.draw(PC::outline(PC::roundRect(body, 28), 5), kWhite);
}

// Blends from low at the horizon to high at the card's top edge, and stays at low beneath the
// horizon. With horizon 110, a pixel at y = 183 gets an even mix. The horizon must stay below
// kCardH, or the division breaks down.
Color skyAt(Vec2 p, Color low, Color high, float horizon) {
  return mix(low, high, clamp01((p.y - horizon) / (kCardH - horizon)));
}

// A little jet ski seen from the side, nose right, at `at` with length `len`.
void craftSide(PixelCanvas& c, Vec2 at, float len, Color paint) {
  // Every part scales from len, with `at` as the hull's lower left corner. The rider's head tops
  // out near 0.78 of len above it, so a craft of length 110 placed at y = 60 reaches about y =
  // 146.
  const float h = len * 0.22f;
  c.draw(PC::polygon({{at.x, at.y},
                      {at.x + len * 0.8f, at.y},
                      {at.x + len, at.y + h * 0.9f},
                      {at.x + len * 0.6f, at.y + h},
                      {at.x, at.y + h}}),
         paint);
  c.draw(PC::polygon({{at.x, at.y},
                      {at.x + len * 0.8f, at.y},
                      {at.x + len * 0.86f, at.y + h * 0.3f},
                      {at.x, at.y + h * 0.3f}}),
         shade(paint, 0.5f));
  c.draw(PC::roundRect({at.x + len * 0.15f, at.y + h, len * 0.35f, h * 0.45f}, h * 0.2f), kInk);
  c.draw(PC::segment({at.x + len * 0.62f, at.y + h}, {at.x + len * 0.55f, at.y + h * 2.1f},
                     len * 0.025f),
         kInk);
  // The rider.
  c.draw(PC::segment({at.x + len * 0.32f, at.y + h * 1.3f}, {at.x + len * 0.42f, at.y + h * 2.6f},
                     len * 0.07f),
         kOrange);
  c.draw(PC::circle({at.x + len * 0.45f, at.y + h * 3.2f}, len * 0.075f), kCoral);
  // The arm comes last so that it lies over the body, and it ends beside the top of the handlebar;
  // moving either one means moving both.
  c.draw(PC::segment({at.x + len * 0.43f, at.y + h * 2.4f}, {at.x + len * 0.56f, at.y + h * 2.0f},
                     len * 0.03f),
         kNavy);
}

// Draws three streaks that meet just above `from` and trail to the left, each longer, thinner and
// fainter than the one before. For len 100 they reach back 30, 55 and 80 pixels, so `from` belongs
// at the craft's stern.
void wakeLines(PixelCanvas& c, Vec2 from, float len) {
  for (int i = 0; i < 3; ++i)
    c.draw(PC::segment({from.x - len * (0.3f + 0.25f * float(i)), from.y + 3.f * float(i)},
                       {from.x, from.y + 2}, 3.f - 0.6f * float(i)),
           withAlpha(kFoam, 0.85f - 0.2f * float(i)));
}

void palm(PixelCanvas& c, Vec2 base, float h, Color k) {
  c.draw(PC::segment(base, base + Vec2{h * 0.15f, h}, h * 0.04f), k);
  const Vec2 top = base + Vec2{h * 0.15f, h};
  for (int i = 0; i < 6; ++i) {
    // Fans six fronds from 9 to 171 degrees. Halving the sine and taking off 0.35 makes the outer
    // ones droop while the middle ones rise: for h = 120 the first tip hangs about 18 pixels below
    // the crown and the third stands about 9 above it.
    const float a = kPi * (0.05f + 0.18f * float(i));
    const Vec2 tip = top + Vec2{std::cos(a), std::sin(a) * 0.5f - 0.35f} * h * 0.55f;
    c.draw(PC::segment(top, tip, h * 0.035f), k);
  }
}

void ringIcon(PixelCanvas& c, Vec2 at, float r) {
  c.draw(PC::ring(at, r, r * 0.22f), kOrange);
  // The white bands are 60 degrees wide and centred on the top and the bottom of the ring, painted
  // over the orange.
  c.draw(PC::arc(at, r, r * 0.22f, 60, 120), kWhite);
  c.draw(PC::arc(at, r, r * 0.22f, 240, 300), kWhite);
}

// The rounded screen of a phone with its buttons, as seen by the player.
void phoneScreen(PixelCanvas& c, Rect r) {
  c.draw(PC::roundRect(r, 18), kInk);
  // The screen is inset by 10 on each side, and its lower 45 percent is water. For the hint cards'
  // phone that puts the waterline near y = 121, so crafts drawn at about y = 110 appear to float
  // in it.
  const Rect screen{r.x + 10, r.y + 10, r.width - 20, r.height - 20};
  c.draw(PC::roundRect(screen, 10), [&](Vec2 p) {
    return p.y < screen.y + screen.height * 0.45f ? kSeaShallow : mix(kSky, kWhite, 0.3f);
  });
}

void roundButton(PixelCanvas& c, Vec2 at, float r, Color col) {
  // A darker disc 2 pixels lower shows as a crescent under the face and makes the button look
  // raised.
  c.draw(PC::circle(at + Vec2{0, -2}, r), shade(col, 0.6f));
  c.draw(PC::circle(at, r), PC::vertical(col, mix(col, kWhite, 0.35f), at.y - r, at.y + r));
}

void finger(PixelCanvas& c, Vec2 tip) {
  c.draw(PC::circle(tip, 18), withAlpha(kWhite, 0.45f), 6.f);
  // The finger reaches down and to the right from `tip`, so `tip` is the point being pressed.
  // Callers draw it after the button it touches.
  c.draw(PC::unite(PC::circle(tip, 9), PC::segment(tip, tip + Vec2{14, -40}, 9)), kSkin);
}

std::shared_ptr<Texture> hintCard(const std::string& name) {
  // Capturing by copy gives the lambda its own name, so it does not depend on the caller's string
  // still existing when it runs.
  return PixelCanvas::later(name, kCardW, kCardH, [=](PixelCanvas& c) {
    framed(c, PC::vertical(kPanelBottom, kPanelTop, 8, 248));
    const Rect phone{28, 36, 236, 186};
    phoneScreen(c, phone);
    // The last character of the name picks the scene: \"hint1\" gives 1, and whatever is neither 0
    // nor 1 falls through to the rings. A further hint needs a name ending in a digit and a branch
    // of its own.
    const int index = name.back() - '0';
    if (index == 0) {
      // Steering: the two turn buttons at the screen's lower corners.
      craftSide(c, {110, 110}, 70, kSeaShallow);
      roundButton(c, {74, 76}, 22, kSky);
      roundButton(c, {216, 76}, 22, kSky);
      c.draw(PC::polygon({{62, 76}, {82, 88}, {82, 64}}), kWhite);
      c.draw(PC::polygon({{228, 76}, {208, 88}, {208, 64}}), kWhite);
      finger(c, {216, 72});
    } else if (index == 1) {
      // Throttle: accelerate and brake on the right.
      craftSide(c, {70, 110}, 70, kCoral);
      roundButton(c, {222, 128}, 22, kGo);
      roundButton(c, {222, 74}, 22, kStop);
      c.draw(PC::polygon({{210, 122}, {222, 140}, {234, 122}}), kWhite);
      c.draw(PC::roundRect({212, 64, 20, 20}, 4), kWhite);
      finger(c, {222, 124});
    } else {
      // Rings and the finish: go through every ring, then cross the chequered line.
      ringIcon(c, {100, 134}, 36);
      craftSide(c, {60, 104}, 60, kSun);
      for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 5; ++k)
          c.draw(PC::roundRect({176.f + 12.f * float(k), 150.f + 12.f * float(r), 12, 12}, 0),
                 (r + k) % 2 ? kInk : kWhite);
      // The pole runs up the flag's left edge, from y = 100 to the top of the upper row of squares
      // at 174.
      c.draw(PC::segment({176, 100}, {176, 174}, 3), kInk);
    }
    // Space on the right for the scene's text, with a light band to sit on.
    c.draw(PC::roundRect({282, 40, 206, 176}, 18), withAlpha(kWhite, 0.12f));
    rim(c);
  });
}

std::shared_ptr<Texture> promo(const std::string& name) {
  return PixelCanvas::later(name, kCardW, kCardH, [=](PixelCanvas& c) {
    // As with the hints, the final digit selects the scene, and the last branch takes every value
    // other than 0, 1 and 2.
    const int index = name.back() - '0';
    const uint32_t seed = ArtRandom::seedOf(name.c_str());
    if (index == 0) {
      // Sunset run: a warm sky, the sun on the horizon, a palm and a craft.
      framed(c, [](Vec2 p) {
        if (p.y > 110) return skyAt(p, Color{1.f, 0.62f, 0.3f}, Color{0.55f, 0.25f, 0.6f}, 110);
        // Stripes the water with sunset colour, one stripe about every 7 pixels. The factor p.y /
        // 110 lets the reflection fade out toward the bottom of the card, and the 0.5 caps it at
        // half strength by the horizon.
        const float band = 0.5f + 0.5f * std::sin(p.y * 0.9f);
        return mix(shade(kSeaDeep, 0.8f), Color{0.9f, 0.45f, 0.35f}, (p.y / 110.f) * 0.5f * band);
      });
      c.draw(PC::circle({300, 112}, 46), Color{1.f, 0.85f, 0.35f});
      // Laid over the sun after it is drawn, so a dark strip of sea crosses the disc just under
      // the horizon.
      c.draw(PC::roundRect({6, 100, 500, 10}, 0), withAlpha(shade(kSeaDeep, 0.8f), 0.9f));
      palm(c, {80, 100}, 120, shade(kInk, 0.8f));
      craftSide(c, {250, 60}, 110, kSeaShallow);
      wakeLines(c, {252, 62}, 150);
    } else if (index == 1) {
      // Dogfight: deep blue sky, clouds, a fighter climbing with a missile trail.
      framed(c, [](Vec2 p) { return skyAt(p, kSky, shade(kNavy, 1.6f), 8); });
      // Seeding from the name keeps the clouds in the same places each time the card is painted.
      ArtRandom rnd(seed);
      for (int i = 0; i < 6; ++i) {
        // Braces evaluate x before y, so each cloud takes its two draws in a fixed order. Passing
        // the same two calls as function arguments would leave that order to the compiler and
        // could move the clouds.
        const Vec2 at{rnd.range(40, 470), rnd.range(30, 120)};
        for (int k = 0; k < 3; ++k)
          c.draw(
              PC::circle(at + Vec2{24.f * float(k), 8.f * float(k % 2)}, 20 + 6.f * float(k % 2)),
              withAlpha(kWhite, 0.85f));
      }
      const Vec2 nose{380, 180};
      c.draw(PC::segment({60, 60}, {330, 160}, 5), withAlpha(kWhite, 0.7f), 3.f);
      c.draw(PC::polygon({nose, {300, 150}, {250, 170}, {300, 164}, {240, 130}, {318, 150}}),
             shade(kSteel, 0.8f));
      c.draw(PC::polygon({nose, {340, 160}, {330, 150}}), kSky);
      c.draw(PC::circle({330, 150}, 6), kFire, 3.f);
    } else if (index == 2) {
      // Rotor ride: green hills and a yellow helicopter.
      framed(c, [](Vec2 p) {
        // The two sines keep the ridge between y = 26 and 114, so the division by hill below
        // cannot meet zero. The ridge also serves as skyAt's horizon, which makes the pale sky
        // follow the outline of the hills.
        const float hill = 70 + 30 * std::sin(p.x * 0.015f) + 14 * std::sin(p.x * 0.05f);
        if (p.y < hill) return mix(kLeaf, kGrass, p.y / hill);
        return skyAt(p, mix(kSky, kWhite, 0.4f), kSky, hill);
      });
      c.draw(PC::unite(PC::circle({250, 140}, 38), PC::segment({250, 140}, {120, 160}, 9)), kSun);
      c.draw(PC::circle({268, 146}, 20), shade(kSky, 0.5f));
      c.draw(PC::segment({140, 210}, {360, 200}, 4), kInk);
      c.draw(PC::segment({250, 178}, {250, 205}, 4), kInk);
      c.draw(PC::segment({210, 96}, {300, 96}, 4), kInk);
      c.draw(PC::circle({120, 160}, 16), withAlpha(kInk, 0.4f));
    } else {
      // Ring rush: turquoise water and a line of rings into the distance.
      framed(c, [](Vec2 p) {
        if (p.y > 150) return skyAt(p, mix(kSky, kWhite, 0.5f), kSky, 150);
        return mix(kSeaShallow, kSeaDeep, clamp01((150 - p.y) / 150.f));
      });
      // Goes from the farthest ring to the nearest so that near rings cover far ones. The scale s
      // stands in for perspective: i = 4 gives about 0.29, a ring of radius 24 near (327, 140),
      // while i = 0 gives 1, a ring of radius 80 at (256, 100).
      for (int i = 4; i >= 0; --i) {
        const float s = 1.f / (1.f + 0.6f * float(i));
        ringIcon(c, {256.f + 60.f * float(i) * s, 150.f - 50.f * s + 20.f * float(i) * s * 0.2f},
                 80.f * s);
      }
      craftSide(c, {150, 30}, 120, kCoral);
      wakeLines(c, {152, 32}, 140);
    }
    // A play badge in the corner invites a tap.
    c.draw(PC::circle({466, 52}, 28), withAlpha(kInk, 0.35f), 4.f);
    c.draw(PC::circle({466, 54}, 26), PC::vertical(shade(kGo, 0.7f), kGo, 28, 80));
    c.draw(PC::polygon({{458, 40}, {480, 54}, {458, 68}}), kWhite);
    rim(c);
  });
}

std::shared_ptr<Texture> logo(const std::string& name) {
  return PixelCanvas::later(name, kCardW, kCardH, [=](PixelCanvas& c) {
    framed(c, PC::vertical(kSeaDeep, kSeaShallow, 8, 248));
    // Adds foam crests to the lower part of the sea, where the bent sine wave exceeds 0.85. This
    // runs before the ring and craft are drawn, because it would tint them too. Fully transparent
    // pixels are returned as they are, which keeps the area outside the card clear.
    c.each([](Vec2 p, Color px) {
      if (px.a <= 0) return px;
      const float w = std::sin(p.x * 0.04f + std::sin(p.y * 0.05f) * 2.f);
      return w > 0.85f && p.y < 80 ? mix(px, kFoam, 0.5f) : px;
    });
    ringIcon(c, {100, 140}, 62);
    craftSide(c, {60, 80}, 110, kCoral);
    wakeLines(c, {62, 82}, 60);
    // Room for the title in the right two thirds, on a bright band.
    c.draw(PC::roundRect({196, 92, 292, 96}, 48), withAlpha(kNavy, 0.5f));
    c.draw(PC::roundRect({196, 66, 292, 14}, 7), kSun);
    rim(c);
  });
}

// The game's desktop icon: the craft racing through a ring on open water, on a rounded
// square that reads at any size the desktop shrinks it to.
std::shared_ptr<Texture> appIcon(const std::string& name) {
  return PixelCanvas::later(name, 256, 256, [=](PixelCanvas& c) {
    const Rect body{8, 10, 240, 238};
    const float horizon = 120;
    c.draw(PC::moved(PC::roundRect(body, 48), {0, -4}), withAlpha(kInk, 0.5f), 8.f);
    c.draw(PC::roundRect(body, 48), [&](Vec2 p) {
      // The sky is palest at the horizon and reaches plain kSky at the top: the weight is 1 at y =
      // 120 and 0 at y = 248, the upper edge of the body.
      if (p.y > horizon) return mix(kSky, mix(kSky, kWhite, 0.55f), clamp01((248 - p.y) / 128));
      return mix(kSeaShallow, kSeaDeep, clamp01((horizon - p.y) / horizon));
    });
    c.draw(PC::circle({196, 200}, 22), kSun);
    // The far half of the ring behind the craft, the near half in front of it.
    const Vec2 ring{128, 126};
    c.draw(PC::arc(ring, 78, 16, 0, 180), kOrange);
    c.draw(PC::arc(ring, 78, 16, 70, 110), kWhite);
    wakeLines(c, {74, 78}, 70);
    craftSide(c, {60, 74}, 136, kCoral);
    // The lower half, 180 to 360 degrees, has to follow craftSide, or the craft would sit in front
    // of the whole ring instead of passing through it.
    c.draw(PC::arc(ring, 78, 16, 180, 360), kOrange);
    c.draw(PC::arc(ring, 78, 16, 250, 290), kWhite);
    c.draw(PC::outline(PC::roundRect(body, 48), 6), kWhite);
  });
}

std::shared_ptr<Texture> speedometer(const std::string& name) {
  return PixelCanvas::later(name, 256, 256, [=](PixelCanvas& c) {
    const Vec2 o{128, 128};
    c.draw(PC::circle(o + Vec2{0, -3}, 122), withAlpha(kInk, 0.45f), 6.f);
    c.draw(PC::circle(o, 120), PC::vertical(kInk, shade(kNavy, 1.4f), 8, 248));
    c.draw(PC::ring(o, 116, 6), kSteel);
    // The scale sweeps 240 degrees clockwise from lower left to lower right.
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
      const float t = float(i) / float(steps);
      // Each step is 10 degrees: tick 0 sits at 225, tick 12 at 105 and tick 24 at -15. Every
      // fourth tick is a long one, and red starts at tick 20, the first with t above 0.8. Code
      // that turns the needle over this dial has to use the same sweep.
      const float a = (225.f - 240.f * t) * kDeg2Rad;
      const Vec2 d{std::cos(a), std::sin(a)};
      const bool major = i % 4 == 0;
      c.draw(PC::segment(o + d * (major ? 84.f : 94.f), o + d * 104.f, major ? 3.5f : 1.8f),
             t > 0.8f ? kStop : kWhite);
    }
    for (int s = 0; s < 3; ++s) {
      const Color band[] = {kGo, kSun, kStop};
      // Each band covers a third of the sweep, less one degree at either end to leave a gap. The
      // arc takes its smaller angle first, hence s + 1 before s: the green band runs from 146 to
      // 224 degrees.
      c.draw(PC::arc(o, 72, 8, 225.f - 240.f * (float(s + 1) / 3.f) + 1.f,
                     225.f - 240.f * (float(s) / 3.f) - 1.f),
             withAlpha(band[s], 0.9f));
    }
    // The number plate, where the interface writes the speed.
    c.draw(PC::roundRect({84, 34, 88, 32}, 9), withAlpha(kInk, 0.85f));
    c.draw(PC::outline(PC::roundRect({84, 34, 88, 32}, 9), 2), withAlpha(kWhite, 0.25f));
  });
}

// The needle points straight up from the texture's centre, so turning the image about
// its centre turns the needle about its hub.
std::shared_ptr<Texture> needle(const std::string& name) {
  return PixelCanvas::later(name, 32, 256, [=](PixelCanvas& c) {
    c.draw(PC::polygon({{16, 238}, {9, 128}, {16, 104}, {23, 128}}), kStop);
    // Shading the right half of the blade gives it a ridge down the middle; it shares the tip and
    // right shoulder of the shape beneath.
    c.draw(PC::polygon({{16, 238}, {16, 128}, {23, 128}}), shade(kStop, 0.75f));
    c.draw(PC::circle({16, 128}, 13), kSteel);
    c.draw(PC::circle({16, 128}, 6), kInk);
  });
}

std::shared_ptr<Texture> crosshair(const std::string& name) {
  return PixelCanvas::later(name, 128, 128, [=](PixelCanvas& c) {
    const Vec2 o{64, 64};
    // The wide dark pass must come first so that the narrow white one leaves a dark outline,
    // readable over bright and dark scenes alike. The red channel tells the passes apart, which
    // relies on kInk having less than 0.5 of red.
    for (Color col : {withAlpha(kInk, 0.6f), withAlpha(kWhite, 0.95f)}) {
      const float w = col.r < 0.5f ? 4.f : 2.f;
      c.draw(PC::ring(o, 30, w), col);
      for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
        c.draw(PC::segment(o + d * 38.f, o + d * 56.f, w), col);
      c.draw(PC::circle(o, w), col);
    }
  });
}

std::shared_ptr<Texture> marker(const std::string& name, Color col, bool locked) {
  return PixelCanvas::later(name, 128, 128, [=](PixelCanvas& c) {
    const Vec2 o{64, 64};
    for (Vec2 k : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}}) {
      // The signs in k place the corners at 10 and 118 on each axis, and subtracting along the
      // same signs turns both arms inward. The corner (118, 118) has arms ending at (96, 118) and
      // (118, 96).
      const Vec2 corner = o + k * 54.f;
      c.draw(PC::segment(corner, corner - Vec2{k.x * 22.f, 0}, 4), col);
      c.draw(PC::segment(corner, corner - Vec2{0, k.y * 22.f}, 4), col);
    }
    if (locked) {
      c.draw(PC::polygon({{64, 30}, {98, 64}, {64, 98}, {30, 64}}), withAlpha(col, 0.25f));
      // Cutting a diamond of half-width 26 out of one of 34 leaves only a frame, so the faint fill
      // beneath still shows through the middle.
      c.draw(PC::cut(PC::polygon({{64, 30}, {98, 64}, {64, 98}, {30, 64}}),
                     PC::polygon({{64, 38}, {90, 64}, {64, 90}, {38, 64}})),
             col);
      c.draw(PC::circle(o, 5), col);
    }
  });
}

// The air-combat squadron badge, shown over its pause and game-over screens: a fighter
// seen from above, climbing through a sky-blue roundel, with swept silver wings spread
// to either side.
std::shared_ptr<Texture> airEmblem(const std::string& name) {
  return PixelCanvas::later(name, 256, 128, [=](PixelCanvas& c) {
    const Vec2 o{128, 64};
    // Three feathers a wing, longest at the top, each swept back from the roundel.
    for (float side : {-1.f, 1.f}) {
      for (int i = 0; i < 3; ++i) {
        // The top feather reaches 118 pixels from the centre, to x = 246 on the right, and the
        // lowest 82. The roots start 30 pixels out, inside the disc of radius 42 drawn afterwards,
        // which hides their square ends.
        const float y = 82.f - 16.f * float(i), reach = 118.f - 18.f * float(i);
        const Vec2 root{o.x + side * 30.f, y}, tip{o.x + side * reach, y + 14.f - 4.f * float(i)};
        const Shape feather =
            PC::polygon({root, tip, {tip.x - side * 14.f, y - 8.f}, {root.x, y - 12.f}});
        c.draw(PC::moved(feather, {0, -2}), withAlpha(kInk, 0.5f), 3.f);
        c.draw(feather, PC::vertical(shade(kSteel, 0.75f), kWhite, y - 12.f, y + 12.f));
      }
    }
    c.draw(PC::circle(o + Vec2{0, -2}, 44), withAlpha(kInk, 0.5f), 4.f);
    c.draw(PC::circle(o, 42), shade(kNavy, 1.2f));
    c.draw(PC::circle(o, 34), PC::vertical(shade(kSky, 0.8f), mix(kSky, kWhite, 0.4f), 30, 98));
    c.draw(PC::ring(o, 40, 4), kStop);
    // The fighter, nose up: fuselage, swept wings, tailplanes and twin red fins.
    c.draw(PC::polygon({{128, 94}, {133, 78}, {134, 34}, {122, 34}, {123, 78}}), kWhite);
    // Both wings are a single polygon mirrored about x = 128, so a change to a point on one side
    // needs its twin at 256 - x.
    c.draw(PC::polygon({{131, 72},
                        {156, 52},
                        {156, 46},
                        {131, 52},
                        {125, 52},
                        {100, 46},
                        {100, 52},
                        {125, 72}}),
           kWhite);
    c.draw(
        PC::polygon({{133, 46}, {144, 38}, {144, 34}, {123, 34}, {112, 34}, {112, 38}, {123, 46}}),
        kWhite);
    c.draw(PC::segment({124, 48}, {121, 38}, 1.6f), kStop);
    c.draw(PC::segment({132, 48}, {135, 38}, 1.6f), kStop);
    c.draw(PC::circle({128, 80}, 2.5f), shade(kSky, 0.5f));
  });
}

// The table stores plain function pointers that take only a name, so these two wrappers supply the
// colour and the locked flag.
std::shared_ptr<Texture> makeMarker(const std::string& name) { return marker(name, kSun, false); }
std::shared_ptr<Texture> makeLocked(const std::string& name) { return marker(name, kStop, true); }

const ArtTable<Texture>& table() {
  // Built on the first call, which avoids depending on the initialisation order of globals in
  // other source files. The hint and promo entries share one maker each and differ only by the
  // digit it reads from the name.
  static const ArtTable<Texture> t({{"hint0", hintCard},
                                    {"hint1", hintCard},
                                    {"hint2", hintCard},
                                    {"promo0", promo},
                                    {"promo1", promo},
                                    {"promo2", promo},
                                    {"promo3", promo},
                                    {"logo", logo},
                                    {"app_icon", appIcon},
                                    {"speedometer", speedometer},
                                    {"speedometer_needle", needle},
                                    {"crosshair", crosshair},
                                    {"target_marker", makeMarker},
                                    {"target_locked", makeLocked},
                                    {"air_emblem", airEmblem}});
  return t;
}

}  // namespace

std::shared_ptr<Texture> CardArt::make(const std::string& name) { return table().make(name); }
// Names come back in the map's sorted order, not the order written in the table: air_emblem is
// first although it is listed last.
std::vector<std::string> CardArt::names() { return table().names(); }

}  // namespace rw
