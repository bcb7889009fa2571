// Palette: the game's colours, so meshes, textures and the interface agree: tropical
// water, warm sand, island greens and bright craft paints on deep-blue panels.
#pragma once

#include "platform/core/Math.h"

namespace rw::palette {

// Namespace-scope constexpr values have internal linkage, so many source files can include this
// header without clashing symbols.
constexpr Color kSeaDeep{0.04f, 0.36f, 0.55f};
constexpr Color kSeaShallow{0.16f, 0.72f, 0.76f};
constexpr Color kFoam{0.93f, 0.98f, 1.f};
constexpr Color kSand{0.97f, 0.87f, 0.62f};
constexpr Color kWetSand{0.84f, 0.71f, 0.48f};
constexpr Color kGrass{0.38f, 0.74f, 0.28f};
constexpr Color kLeaf{0.18f, 0.56f, 0.22f};
constexpr Color kTrunk{0.55f, 0.38f, 0.22f};
constexpr Color kRock{0.55f, 0.52f, 0.5f};
constexpr Color kRockDark{0.32f, 0.31f, 0.33f};
constexpr Color kCoral{0.98f, 0.36f, 0.29f};
constexpr Color kSun{1.f, 0.8f, 0.18f};
constexpr Color kOrange{1.f, 0.55f, 0.1f};
constexpr Color kWhite{0.96f, 0.96f, 0.94f};
constexpr Color kNavy{0.07f, 0.14f, 0.3f};
constexpr Color kInk{0.1f, 0.11f, 0.14f};
constexpr Color kSteel{0.62f, 0.66f, 0.7f};
constexpr Color kSkin{0.93f, 0.71f, 0.55f};
constexpr Color kLime{0.6f, 0.9f, 0.2f};
constexpr Color kPink{0.98f, 0.42f, 0.66f};
constexpr Color kPurple{0.52f, 0.32f, 0.86f};
constexpr Color kSky{0.35f, 0.7f, 0.98f};
constexpr Color kOlive{0.4f, 0.45f, 0.3f};
constexpr Color kConcrete{0.6f, 0.6f, 0.58f};
constexpr Color kAsphalt{0.2f, 0.21f, 0.23f};
constexpr Color kFire{1.f, 0.6f, 0.15f};
// Interface panels and buttons.
constexpr Color kPanelTop{0.1f, 0.36f, 0.62f};
constexpr Color kPanelBottom{0.05f, 0.17f, 0.36f};
constexpr Color kButtonTop{1.f, 0.72f, 0.2f};
constexpr Color kButtonBottom{0.96f, 0.42f, 0.1f};
constexpr Color kGo{0.2f, 0.9f, 0.35f};
constexpr Color kStop{0.95f, 0.18f, 0.15f};

// Blends alpha as well as colour. `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside
// that range extrapolate. Mixing kSeaShallow with kWhite at 0.25 gives (0.36, 0.78, 0.805).
inline Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// Scales the colour but keeps alpha, so darkening does not make it see-through. A `k` above 1 can
// push channels past 1; PixelCanvas::toTexture() clamps them.
inline Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Replaces the alpha rather than multiplying it, so any transparency `c` already had is lost.
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace rw::palette
