#include "assets/gen/MedalArt.h"

#include <cmath>
#include <map>

#include "assets/gen/Palette.h"
#include "assets/gen/PixelCanvas.h"

namespace rw {

namespace {

using namespace palette;
using PC = PixelCanvas;

// The medal's middle; its ribbon hangs from the top edge above it.
constexpr Vec2 kC{64, 48};
constexpr float kR =
    37;  // the disc's radius; a rosette's points and a swirl's crests reach past it

Vec2 polar(float radius, float degrees) {
  const float a = degrees * kDeg2Rad;
  return kC + Vec2{std::cos(a), std::sin(a)} * radius;
}

enum class Outline { Plain, Beaded, Rosette, Swirl };

struct MedalStyle {
  Color top, bottom;     // the metal, lit from above
  Color ribbon, stripe;  // the two tails' colour and the stripe down each
  Outline outline;
  int steps;  // chevrons on the face: one for bronze, two for silver, three for gold
};

Shape outlineOf(Outline o) {
  switch (o) {
    case Outline::Plain: return PC::circle(kC, kR);
    case Outline::Beaded: {
      Shape s = PC::circle(kC, kR - 2);
      for (int i = 0; i < 18; ++i) s = PC::unite(s, PC::circle(polar(kR - 2, 20.f * i), 5.5f));
      return s;
    }
    case Outline::Rosette: {
      std::vector<Vec2> points;
      for (int i = 0; i < 24; ++i) points.push_back(polar(i % 2 ? kR - 1 : kR + 8, 90 + 15.f * i));
      return PC::polygon(points);
    }
    case Outline::Swirl: {
      // Eight crests leaning the same way round, like water thrown off a turning wake.
      Shape s = PC::circle(kC, kR - 2);
      for (int i = 0; i < 8; ++i) {
        const float a = 45.f * i;
        s = PC::unite(
            s, PC::polygon({polar(kR - 6, a - 22), polar(kR + 9, a + 14), polar(kR - 4, a + 12)}));
      }
      return s;
    }
  }
  return PC::circle(kC, kR);
}

// Two tails from the top edge down behind the disc, each with a stripe.
void ribbon(PixelCanvas& c, Color band, Color stripe) {
  for (float dir : {-1.f, 1.f}) {
    auto X = [&](float x) { return kC.x + (x - kC.x) * dir; };
    const std::vector<Vec2> tail = {{X(24), 127}, {X(50), 127}, {X(72), 60}, {X(48), 60}};
    c.draw(PC::moved(PC::polygon(tail), {0, -2}), withAlpha(kInk, 0.35f), 3.f);
    c.draw(PC::polygon(tail), PC::vertical(shade(band, 0.7f), band, 60, 127));
    c.draw(PC::polygon({{X(33), 127}, {X(41), 127}, {X(63), 60}, {X(55), 60}}), stripe);
  }
}

// Chevrons raised on the medal's face, one a step: one for bronze, two for silver, three
// for gold.
void chevronEmblem(PixelCanvas& c, Color metal, int steps) {
  for (int i = 0; i < steps; ++i) {
    const float y = kC.y + (float(i) - float(steps - 1) * 0.5f) * 12 - 4;
    const Vec2 left{kC.x - 14, y}, tip{kC.x, y + 11}, right{kC.x + 14, y};
    for (Vec2 off : {Vec2{0, -1.5f}, Vec2{0, 0}}) {
      const Color k = off.y < 0 ? shade(metal, 0.42f) : shade(metal, 0.7f);
      c.draw(PC::segment(left + off, tip + off, 4), k);
      c.draw(PC::segment(tip + off, right + off, 4), k);
    }
    c.draw(PC::segment(left + Vec2{1, 2}, tip + Vec2{0, 2}, 1.3f), withAlpha(kWhite, 0.55f));
  }
}

// A wave breaking over on itself, over a line of foam.
void waveEmblem(PixelCanvas& c) {
  const Color foam = kFoam;
  c.draw(PC::arc(kC + Vec2{2, 2}, 15, 7, -30, 200), foam);
  c.draw(PC::arc(kC + Vec2{-6, 0}, 6, 4.5f, 100, 330), foam);
  c.draw(PC::segment({kC.x - 22, kC.y - 19}, {kC.x + 22, kC.y - 19}, 3.5f), foam);
  c.draw(PC::segment({kC.x - 14, kC.y - 27}, {kC.x + 14, kC.y - 27}, 3), withAlpha(foam, 0.8f));
}

void medal(PixelCanvas& c, const MedalStyle& st) {
  ribbon(c, st.ribbon, st.stripe);
  const Shape body = outlineOf(st.outline);
  c.draw(PC::moved(body, {0, -3}), withAlpha(kInk, 0.45f), 5.f);
  c.draw(body, PC::vertical(shade(st.bottom, 0.75f), st.top, kC.y - kR - 8, kC.y + kR + 8));
  c.draw(PC::outline(body, 2.5f), shade(st.bottom, 0.7f));
  // A sunken face inside the rim, lit the other way.
  c.draw(PC::circle(kC, kR - 9),
         PC::vertical(st.top, shade(st.bottom, 0.95f), kC.y - 28, kC.y + 28));
  c.draw(PC::ring(kC, kR - 9, 2), shade(st.bottom, 0.6f));
  if (st.outline == Outline::Swirl) {
    waveEmblem(c);
  } else {
    chevronEmblem(c, st.bottom, st.steps);
  }
  // Gloss over the upper half.
  c.draw(PC::cut(PC::circle(kC, kR - 3), PC::circle(kC + Vec2{0, -20}, kR + 2)),
         withAlpha(kWhite, 0.28f));
}

// The place of a medal not won: an empty grey disc, no ribbon.
void emptyPlace(PixelCanvas& c) {
  const Color grey{0.6f, 0.64f, 0.7f};
  c.draw(PC::circle(kC, kR), withAlpha(kInk, 0.35f));
  c.draw(PC::ring(kC, kR, 5), withAlpha(grey, 0.9f));
  c.draw(PC::segment({kC.x - 12, kC.y}, {kC.x + 12, kC.y}, 4), withAlpha(grey, 0.55f));
}

const std::map<std::string, MedalStyle>& styles() {
  static const std::map<std::string, MedalStyle> s = {
      {"medal_bronze",
       {{0.9f, 0.58f, 0.38f}, {0.46f, 0.22f, 0.08f}, kCoral, kWhite, Outline::Plain, 1}},
      {"medal_silver",
       {{0.97f, 0.98f, 1.f},
        {0.52f, 0.57f, 0.66f},
        {0.15f, 0.38f, 0.85f},
        kWhite,
        Outline::Beaded,
        2}},
      {"medal_gold",
       {{1.f, 0.94f, 0.48f}, {0.9f, 0.62f, 0.06f}, kPurple, kSun, Outline::Rosette, 3}},
      {"medal_wake",
       {{0.5f, 1.f, 0.92f}, {0.03f, 0.45f, 0.6f}, kSeaDeep, kFoam, Outline::Swirl, 0}},
  };
  return s;
}

}  // namespace

std::shared_ptr<Texture> MedalArt::make(const std::string& name) {
  if (name == "medal_none") return PixelCanvas::later(name, kSize, kSize, emptyPlace);
  const auto it = styles().find(name);
  if (it == styles().end()) return nullptr;
  const MedalStyle st = it->second;
  return PixelCanvas::later(name, kSize, kSize, [st](PixelCanvas& c) { medal(c, st); });
}

std::vector<std::string> MedalArt::names() {
  std::vector<std::string> out = {"medal_none"};
  for (const auto& [name, style] : styles()) out.push_back(name);
  return out;
}

}  // namespace rw
