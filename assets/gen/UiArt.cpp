/*
 * Draws the interface's textures in code and hands them out by name. UiArt::make checks the name
 * against uiNames, then makeUi picks the builder and its colours. Apart from the plain white
 * texture, builders pass PixelCanvas::later a drawing lambda that captures by value, so it holds
 * no reference to the caller's locals. Inside a lambda the layers go on back to front, so the
 * order of the draw calls decides what covers what. Icons share one badge and differ in two
 * gradient colours and a glyph function, which iconStyles looks up by name. Coordinates are pixels
 * with y growing upwards.
 */
#include "assets/gen/UiArt.h"

#include <cmath>
#include <functional>
#include <map>

#include "assets/gen/Palette.h"
#include "assets/gen/PixelCanvas.h"

namespace rw {

namespace {

using namespace palette;
using PC = PixelCanvas;

// The glyphs below mix kC with literal pixel positions laid out for 128, so changing the icon size
// alone would leave them off centre.
constexpr float kI = UiArt::kIconSize;
constexpr Vec2 kC{kI * 0.5f, kI * 0.5f};

// A rounded card: soft shadow, gradient body, light rim and a gloss on the upper half.
void card(PixelCanvas& c, float radius, Color top, Color bottom, Color rim) {
  const float w = float(c.width()), h = float(c.height());
  // The margins are uneven: on a 256-pixel panel the body runs from y 8 to 252, leaving 8 pixels
  // below and 4 above, because the shadow is moved 3 pixels down.
  const Rect body{6, 8, w - 12, h - 12};
  c.draw(PC::moved(PC::roundRect(body, radius), {0, -3}), withAlpha(kInk, 0.45f), 6.f);
  c.draw(PC::roundRect(body, radius), PC::vertical(bottom, top, body.y, body.y + body.height));
  c.draw(PC::outline(PC::roundRect(body, radius), 3), rim);
  // The gloss covers the body from 55% to 95% of its height; its gradient starts at zero alpha, so
  // its lower edge does not show as a line.
  const Rect gloss{body.x + 8, body.y + body.height * 0.55f, body.width - 16, body.height * 0.4f};
  c.draw(PC::roundRect(gloss, radius * 0.7f),
         PC::vertical(withAlpha(kWhite, 0.f), withAlpha(kWhite, 0.22f), gloss.y,
                      gloss.y + gloss.height));
}

std::shared_ptr<Texture> panel(const std::string& name, Color top, Color bottom, Color rim) {
  return PixelCanvas::later(name, 256, 256, [=](PixelCanvas& c) { card(c, 36, top, bottom, rim); });
}

// A pill-shaped button in four layers: shadow, a darker copy 3 pixels lower that shows as a lip,
// the face, and the gloss. The radius is half the body's height, so the proportions set the shape:
// 256 x 96 gives a body 82 high with ends of radius 41, while 128 x 128 gives 116 x 114, nearly a
// disc.
std::shared_ptr<Texture> button(const std::string& name, int w, int h, Color top, Color bottom) {
  return PixelCanvas::later(name, w, h, [=](PixelCanvas& c) {
    const Rect body{6, 8, float(w) - 12, float(h) - 14};
    const float r = body.height * 0.5f;
    c.draw(PC::moved(PC::roundRect(body, r), {0, -4}), withAlpha(kInk, 0.4f), 5.f);
    c.draw(PC::moved(PC::roundRect(body, r), {0, -3}), shade(bottom, 0.65f));
    c.draw(PC::roundRect(body, r), PC::vertical(bottom, top, body.y, body.y + body.height));
    // Inset by half a radius on each side, which keeps the gloss clear of the rounded ends.
    const Rect gloss{body.x + r * 0.5f, body.y + body.height * 0.55f, body.width - r,
                     body.height * 0.34f};
    c.draw(PC::roundRect(gloss, gloss.height * 0.5f),
           PC::vertical(withAlpha(kWhite, 0.05f), withAlpha(kWhite, 0.4f), gloss.y,
                        gloss.y + gloss.height));
  });
}

// ---- Glyphs, drawn in white on a 128-pixel badge centred at kC ----------------------------

using Glyph = std::function<void(PixelCanvas&, Color)>;

// A triangle with its tip at `tip`, `size` long and 1.5 times `size` wide at the base. `dir` must
// have unit length, since it scales both measures. Tip {40, 36}, direction {0, -1} and size 16 put
// the base corners at {52, 52} and {28, 52}.
Shape arrowHead(Vec2 tip, Vec2 dir, float size) {
  const Vec2 side{-dir.y, dir.x};
  return PC::polygon(
      {tip, tip - dir * size + side * size * 0.75f, tip - dir * size - side * size * 0.75f});
}

// The corners average to x 64, so the triangle balances on the badge's centre although it reaches
// from 48 to 96.
void play(PixelCanvas& c, Color k) { c.draw(PC::polygon({{48, 34}, {96, 64}, {48, 94}}), k); }
void pause(PixelCanvas& c, Color k) {
  c.draw(PC::roundRect({42, 36, 16, 56}, 5), k);
  c.draw(PC::roundRect({70, 36, 16, 56}, 5), k);
}
void restart(PixelCanvas& c, Color k) {
  c.draw(PC::arc(kC, 26, 12, 60, 350), k);
  // 0.5 and 0.87 are the cosine and sine of 60 degrees, where the arc begins; the head sits just
  // outside that end and points along the clockwise tangent {0.87, -0.5}. Changing the arc's start
  // angle means changing these too.
  c.draw(arrowHead({kC.x + 26 * 0.5f + 8, kC.y + 26 * 0.87f + 4}, {0.87f, -0.5f}, 15), k);
}
void next(PixelCanvas& c, Color k) {
  c.draw(PC::polygon({{40, 36}, {80, 64}, {40, 92}}), k);
  c.draw(PC::roundRect({80, 36, 12, 56}, 4), k);
}
void home(PixelCanvas& c, Color k) {
  c.draw(PC::polygon({{30, 64}, {64, 96}, {98, 64}}), k);
  // The doorway's cutter starts at y 28, below the wall's foot at 32, so the door is open at the
  // bottom instead of being a closed hole.
  c.draw(PC::cut(PC::roundRect({40, 32, 48, 38}, 4), PC::roundRect({57, 28, 14, 24}, 3)), k);
}
void menu(PixelCanvas& c, Color k) {
  for (float y : {40.f, 60.f, 80.f}) c.draw(PC::roundRect({36, y, 56, 10}, 5), k);
}
void note(PixelCanvas& c, Color k) {
  c.draw(PC::circle({48, 44}, 11), k);
  c.draw(PC::circle({82, 50}, 11), k);
  c.draw(PC::roundRect({55, 44, 7, 46}, 3), k);
  c.draw(PC::roundRect({89, 50, 7, 40}, 3), k);
  c.draw(PC::polygon({{55, 84}, {96, 92}, {96, 102}, {55, 94}}), k);
}
// Stays left of x 66, leaving the right side for the waves or the cross that the sound icons add.
void speaker(PixelCanvas& c, Color k) {
  c.draw(PC::roundRect({30, 52, 18, 24}, 3), k);
  c.draw(PC::polygon({{44, 52}, {66, 36}, {66, 92}, {44, 76}}), k);
}
void waves(PixelCanvas& c, Color k) {
  // Both arcs are centred on the middle of the speaker's wide edge, so they spread out from it.
  c.draw(PC::arc({66, 64}, 14, 7, -45, 45), k);
  c.draw(PC::arc({66, 64}, 28, 7, -45, 45), k);
}
// Ignores the glyph colour: the bar is kStop with a thin pale line along it, so it stands apart
// from the white glyph beneath. Call it after the glyph, or the glyph covers it.
void slash(PixelCanvas& c, Color) {
  c.draw(PC::segment({34, 34}, {94, 94}, 8), kStop);
  c.draw(PC::segment({34, 34}, {94, 94}, 3), withAlpha(kWhite, 0.6f));
}
// `s` is half the cross's extent: at {86, 64} with 11 it spans x 75 to 97, before the stroke's
// thickness.
void cross(PixelCanvas& c, Color k, Vec2 at, float s) {
  c.draw(PC::segment(at - Vec2{s, s}, at + Vec2{s, s}, 6), k);
  c.draw(PC::segment(at + Vec2{-s, s}, at + Vec2{s, -s}, 6), k);
}
// `tilt` is in degrees, counter-clockwise about kC, so tiltOn's -25 leans the top to the right.
// The corners are rotated one by one and the screen is cut out of the body, which lets the badge
// show through it.
void phone(PixelCanvas& c, Color k, float tilt) {
  const float a = tilt * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
  auto rot = [&](Vec2 p) {
    const Vec2 d = p - kC;
    return kC + Vec2{d.x * ca - d.y * sa, d.x * sa + d.y * ca};
  };
  std::vector<Vec2> outer, inner;
  for (Vec2 p : {Vec2{46, 30}, Vec2{82, 30}, Vec2{82, 98}, Vec2{46, 98}}) outer.push_back(rot(p));
  for (Vec2 p : {Vec2{52, 40}, Vec2{76, 40}, Vec2{76, 90}, Vec2{52, 90}}) inner.push_back(rot(p));
  c.draw(PC::cut(PC::polygon(outer), PC::polygon(inner)), k);
}
void tiltOn(PixelCanvas& c, Color k) {
  phone(c, k, -25);
  c.draw(PC::arc(kC, 46, 6, 200, 240), k);
  c.draw(PC::arc(kC, 46, 6, 20, 60), k);
}
void tiltOff(PixelCanvas& c, Color k) {
  phone(c, k, 0);
  slash(c, k);
}
// An upright phone with its buzz drawn beside it as two short zigzags.
void buzz(PixelCanvas& c, Color k) {
  phone(c, k, 0);
  for (float dir : {-1.f, 1.f}) {
    // `dir` mirrors the zigzag outwards: the left one swings between x 34 and 28, the right one
    // between 94 and 100, both clear of the phone, which spans 46 to 82.
    const float x = 64 + 30 * dir, w = 6 * dir;
    c.draw(PC::segment({x, 44}, {x + w, 54}, 4), k);
    c.draw(PC::segment({x + w, 54}, {x, 64}, 4), k);
    c.draw(PC::segment({x, 64}, {x + w, 74}, 4), k);
    c.draw(PC::segment({x + w, 74}, {x, 84}, 4), k);
  }
}
void garage(PixelCanvas& c, Color k) {
  c.draw(PC::polygon({{26, 70}, {64, 98}, {102, 70}}), k);
  c.draw(PC::cut(PC::roundRect({34, 30, 60, 44}, 4), PC::roundRect({42, 30, 44, 34}, 2)), k);
  // The slats lie inside the doorway cut above, x 44 to 84 within 42 to 86, so the badge shows as
  // gaps around them.
  for (float y : {36.f, 46.f, 56.f}) c.draw(PC::roundRect({44, y, 40, 6}, 2), k);
}
// The shape is laid out pointing left, and `dir` mirrors it about the centre: 1 keeps the tip at x
// 30, -1 moves it to 98. This is the opposite sense to turn(), where 1 means right.
void arrow(PixelCanvas& c, Color k, float dir) {
  auto X = [&](float x) { return kC.x + (x - kC.x) * dir; };
  c.draw(PC::polygon({{X(30), 64},
                      {X(62), 96},
                      {X(62), 76},
                      {X(98), 76},
                      {X(98), 52},
                      {X(62), 52},
                      {X(62), 32}}),
         k);
}
// Two stacked chevrons at y 50 and 78. With `dir` 1 the middle point is 12 above each one's centre
// and the ends 12 below, so they point up; -1 would turn them down.
void chevrons(PixelCanvas& c, Color k, float dir) {
  for (float off : {-14.f, 14.f}) {
    const float y = 64 + off * dir;
    c.draw(PC::segment({38, y - 12 * dir}, {64, y + 12 * dir}, 7), k);
    c.draw(PC::segment({64, y + 12 * dir}, {90, y - 12 * dir}, 7), k);
  }
}
void accelerate(PixelCanvas& c, Color k) { chevrons(c, k, 1); }
void brake(PixelCanvas& c, Color k) { c.draw(PC::roundRect({40, 40, 48, 48}, 8), k); }
void reverse(PixelCanvas& c, Color k) {
  c.draw(PC::arc({64, 58}, 24, 11, 0, 180), k);
  // The half circle's left end is at x 64 - 24 = 40, so the head shares that x and points straight
  // down from it.
  c.draw(arrowHead({40, 36}, {0, -1}, 16), k);
  c.draw(PC::roundRect({83, 56, 11, 24}, 4), k);
}
// `dir` is 1 for right and -1 for left.
void turn(PixelCanvas& c, Color k, float dir) {
  // Straight up, then bending towards the side of the turn.
  auto X = [&](float x) { return kC.x + (x - kC.x) * dir; };
  c.draw(PC::segment({X(42), 28}, {X(42), 60}, 6), k);
  // Mirroring x does not mirror angles, so the quarter circle is chosen by side. To the right it
  // runs from {72, 90} to {42, 60} about {72, 60}; to the left it uses 0 to 90 degrees about {56,
  // 60}, ending at {86, 60} on the mirrored stem.
  c.draw(PC::arc({X(72), 60}, 30, 12, dir > 0 ? 90 : 0, dir > 0 ? 180 : 90), k);
  c.draw(PC::segment({X(72), 90}, {X(84), 90}, 6), k);
  c.draw(arrowHead({X(104), 90}, {dir, 0}, 20), k);
}
void fire(PixelCanvas& c, Color k) {
  // The flame is a disc joined to a triangle. At y 58 the disc is about 23.2 pixels wide on each
  // side and the triangle's base 23, so the outline runs on with hardly a step.
  c.draw(PC::unite(PC::circle({64, 52}, 24), PC::polygon({{41, 58}, {64, 104}, {87, 58}})), k);
  c.draw(PC::unite(PC::circle({64, 48}, 11), PC::polygon({{53, 51}, {64, 76}, {75, 51}})), kOrange);
}
void close(PixelCanvas& c, Color k) { cross(c, k, kC, 20); }
void star(PixelCanvas& c, Color k) {
  std::vector<Vec2> pts;
  // Ten corners, 36 degrees apart, alternate between radius 40 and 17. Starting at 90 degrees puts
  // the first outer point straight up, at {64, 104}.
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + kPi * float(i) / 5.f;
    const float r = i % 2 ? 17.f : 40.f;
    pts.push_back(kC + Vec2{std::cos(a), std::sin(a)} * r);
  }
  c.draw(PC::polygon(pts), k);
}
// A little sheet ghost with a scalloped hem.
void ghost(PixelCanvas& c, Color k) {
  c.draw(PC::unite(PC::circle({64, 72}, 24), PC::roundRect({40, 40, 48, 34}, 3)), k);
  // The circles are 18 pixels apart with radius 9, so they just touch and their lower halves form
  // the hem.
  for (float x : {46.f, 64.f, 82.f}) c.draw(PC::circle({x, 40}, 9), k);
  c.draw(PC::circle({55, 74}, 5), kInk);
  c.draw(PC::circle({73, 74}, 5), kInk);
}
void lock(PixelCanvas& c, Color k) {
  // The shackle ends at y 70, inside the body drawn next, whose top is at 72, so no gap shows
  // between them.
  c.draw(PC::arc({64, 70}, 18, 9, 0, 180), k);
  c.draw(PC::roundRect({38, 30, 52, 42}, 6), k);
  c.draw(PC::circle({64, 52}, 6), kInk);
}

// What sets one icon apart from another: the badge's gradient colours, and the glyph, which icon()
// calls with white.
struct IconStyle {
  Color top;
  Color bottom;
  Glyph glyph;
};

// The table behind the icon names. Both makeUi and uiNames read it, so a new entry here is enough
// to add an icon. The static map is built on the first call and shared afterwards; the returned
// reference stays valid until the program's statics are destroyed.
const std::map<std::string, IconStyle>& iconStyles() {
  const Color greenTop{0.45f, 0.95f, 0.45f}, greenBottom{0.1f, 0.62f, 0.25f};
  const Color blueTop{0.4f, 0.78f, 1.f}, blueBottom{0.1f, 0.38f, 0.8f};
  const Color redTop{1.f, 0.5f, 0.42f}, redBottom{0.78f, 0.12f, 0.12f};
  const Color greyTop{0.7f, 0.74f, 0.8f}, greyBottom{0.38f, 0.42f, 0.5f};
  const Color amberTop{1.f, 0.85f, 0.3f}, amberBottom{0.92f, 0.5f, 0.05f};
  static const std::map<std::string, IconStyle> styles = {
      {"icon_play", {greenTop, greenBottom, play}},
      {"icon_pause", {blueTop, blueBottom, pause}},
      {"icon_restart", {blueTop, blueBottom, restart}},
      {"icon_next", {greenTop, greenBottom, next}},
      {"icon_home", {blueTop, blueBottom, home}},
      {"icon_menu", {blueTop, blueBottom, menu}},
      {"icon_music_on", {greenTop, greenBottom, note}},
      {"icon_music_off",
       {greyTop, greyBottom,
        [](PixelCanvas& c, Color k) {
          note(c, k);
          slash(c, k);
        }}},
      {"icon_sound_on",
       {greenTop, greenBottom,
        [](PixelCanvas& c, Color k) {
          speaker(c, k);
          waves(c, k);
        }}},
      {"icon_sound_off",
       {greyTop, greyBottom,
        [](PixelCanvas& c, Color k) {
          speaker(c, k);
          cross(c, kStop, {86, 64}, 11);
        }}},
      {"icon_tilt_on", {greenTop, greenBottom, tiltOn}},
      {"icon_tilt_off", {greyTop, greyBottom, tiltOff}},
      {"icon_garage", {amberTop, amberBottom, garage}},
      {"icon_arrow_left", {amberTop, amberBottom, [](PixelCanvas& c, Color k) { arrow(c, k, 1); }}},
      {"icon_arrow_right",
       {amberTop, amberBottom, [](PixelCanvas& c, Color k) { arrow(c, k, -1); }}},
      {"icon_accelerate", {greenTop, greenBottom, accelerate}},
      {"icon_brake", {redTop, redBottom, brake}},
      {"icon_reverse", {amberTop, amberBottom, reverse}},
      {"icon_turn_left", {blueTop, blueBottom, [](PixelCanvas& c, Color k) { turn(c, k, -1); }}},
      {"icon_turn_right", {blueTop, blueBottom, [](PixelCanvas& c, Color k) { turn(c, k, 1); }}},
      {"icon_fire", {redTop, redBottom, fire}},
      {"icon_close", {redTop, redBottom, close}},
      {"icon_star", {amberTop, amberBottom, star}},
      {"icon_lock", {greyTop, greyBottom, lock}},
      {"icon_ghost_on", {blueTop, blueBottom, ghost}},
      {"icon_ghost_off", {greyTop, greyBottom, [](PixelCanvas& c, Color k) {
                            ghost(c, k);
                            slash(c, k);
                          }}},
      {"icon_vibrate_on", {greenTop, greenBottom, buzz}},
      {"icon_vibrate_off", {greyTop, greyBottom, [](PixelCanvas& c, Color k) {
                              buzz(c, k);
                              slash(c, k);
                            }}}};
  return styles;
}

std::shared_ptr<Texture> icon(const std::string& name) {
  // at() throws std::out_of_range for an unknown name; makeUi checks the table before calling.
  // `st` is a reference, but the by-value capture below copies the whole IconStyle, glyph
  // included.
  const IconStyle& st = iconStyles().at(name);
  return PixelCanvas::later(name, UiArt::kIconSize, UiArt::kIconSize, [=](PixelCanvas& c) {
    c.draw(PC::circle({64, 61}, 58), withAlpha(kInk, 0.4f), 5.f);
    // The same disc 4 pixels lower and darker; the face drawn over it leaves a crescent at the
    // bottom as the badge's edge.
    c.draw(PC::circle({64, 60}, 56), shade(st.bottom, 0.7f));
    c.draw(PC::circle(kC, 56), PC::vertical(st.bottom, st.top, 8, 120));
    c.draw(PC::ring(kC, 53, 4), withAlpha(kWhite, 0.55f));
    c.draw(PC::circle({64, 84}, 38),
           PC::vertical(withAlpha(kWhite, 0.f), withAlpha(kWhite, 0.25f), 60, 122));
    // Drawn last so that the gloss does not tint the glyph.
    st.glyph(c, kWhite);
  });
}

std::shared_ptr<Texture> startLight(const std::string& name, Color lens, bool lit) {
  return PixelCanvas::later(name, 128, 128, [=](PixelCanvas& c) {
    c.draw(PC::roundRect({8, 8, 112, 112}, 26), withAlpha(kInk, 0.4f), 5.f);
    c.draw(PC::roundRect({10, 10, 108, 108}, 24), PC::vertical(kInk, shade(kInk, 2.2f), 10, 118));
    // The halo's disc has radius 50 against the lens's 40 and goes on first, so the glow shows
    // around the lens and not over it.
    if (lit) c.draw(PC::circle(kC, 50), withAlpha(lens, 0.55f), 14.f);
    // An unlit lens keeps its hue, using the same colour with much lower shade factors, and its
    // highlight drops from 0.6 to 0.15.
    c.draw(PC::circle(kC, 40),
           lit ? PC::vertical(shade(lens, 0.8f), mix(lens, kWhite, 0.35f), 24, 104)
               : PC::vertical(shade(lens, 0.18f), shade(lens, 0.32f), 24, 104));
    c.draw(PC::circle({54, 78}, 12), withAlpha(kWhite, lit ? 0.6f : 0.15f), 4.f);
  });
}

// The way arrow: a yellow arrowhead with a dark rim over a soft dark disc, pointing
// `degrees` counter-clockwise from right about the picture's centre.
std::shared_ptr<Texture> wayArrow(const std::string& name, float degrees) {
  return PixelCanvas::later(name, 96, 96, [=](PixelCanvas& c) {
    const Vec2 o{48, 48};
    const float a = degrees * kDeg2Rad;
    const Vec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
    // Maps arrow coordinates to the picture: x ahead along the heading, y to its left. At 90
    // degrees the tip at(34, 0) lands on {48, 82}. The farthest corner is 34 from the centre, so
    // the head fits the 96-pixel picture at every angle.
    auto at = [&](float x, float y) { return o + along * x + across * y; };
    c.draw(PC::circle(o, 40), withAlpha(kInk, 0.45f), 8.f);
    const std::vector<Vec2> head = {at(34, 0), at(-20, 26), at(-8, 0), at(-20, -26)};
    c.draw(PC::polygon(head), withAlpha(kInk, 0.9f), 5.f);
    c.draw(PC::polygon(head), kSun);
    // Recolours the half to the right of the heading, which gives the arrow a fold along its
    // middle.
    c.draw(PC::polygon({at(34, 0), at(-8, 0), at(-20, -26)}), shade(kButtonBottom, 1.05f));
  });
}

// Sets both the number of arrow names and the angle between them: 16 gives steps of 22.5 degrees,
// so way_arrow0 points right and way_arrow4 straight up.
constexpr int kWayArrows = 16;
std::string wayArrowName(int i) { return "way_arrow" + std::to_string(i); }

// Maps a name to its builder, and gives null when nothing matches. Except for icons and arrows, a
// name handled here must also be in uiNames, because UiArt::make turns away names missing from
// that list.
std::shared_ptr<Texture> makeUi(const std::string& name) {
  if (iconStyles().count(name)) return icon(name);
  if (name == "ui_panel") return panel(name, kPanelTop, kPanelBottom, withAlpha(kSeaShallow, 0.8f));
  if (name == "ui_panel_light")
    return panel(name, kWhite, Color{0.78f, 0.88f, 0.95f}, withAlpha(kSky, 0.9f));
  if (name == "ui_panel_dark")
    return panel(name, withAlpha(kNavy, 0.92f), withAlpha(kInk, 0.92f), withAlpha(kWhite, 0.25f));
  if (name == "ui_button") return button(name, 256, 96, kButtonTop, kButtonBottom);
  if (name == "ui_button_green")
    return button(name, 256, 96, Color{0.5f, 0.95f, 0.45f}, Color{0.12f, 0.62f, 0.25f});
  if (name == "ui_button_blue")
    return button(name, 256, 96, Color{0.45f, 0.8f, 1.f}, Color{0.1f, 0.4f, 0.82f});
  if (name == "ui_button_red")
    return button(name, 256, 96, Color{1.f, 0.52f, 0.42f}, Color{0.78f, 0.14f, 0.12f});
  if (name == "ui_tab") return button(name, 192, 64, kSky, kPanelTop);
  if (name == "ui_tab_active") return button(name, 192, 64, kButtonTop, kButtonBottom);
  for (int i = 0; i < kWayArrows; ++i)
    if (name == wayArrowName(i)) return wayArrow(name, 360.f * float(i) / float(kWayArrows));
  if (name == "ui_button_round") return button(name, 128, 128, kButtonTop, kButtonBottom);
  if (name == "ui_level_button") {
    // Uses the panel's card at half the panel's size, hence the smaller radius of 22 instead of
    // 36.
    return PixelCanvas::later(name, 128, 128, [=](PixelCanvas& c) {
      card(c, 22, Color{0.45f, 0.8f, 1.f}, Color{0.1f, 0.4f, 0.82f}, withAlpha(kWhite, 0.7f));
    });
  }
  if (name == "ui_white") return Texture::solid(name, 8, 8, Color::white());
  // Off and on share the kStop lens, so a light changes brightness between them but not hue; go
  // swaps in kGo.
  if (name == "light_off") return startLight(name, kStop, false);
  if (name == "light_on") return startLight(name, kStop, true);
  if (name == "light_go") return startLight(name, kGo, true);
  return nullptr;
}

// The fixed names are written out by hand and must match makeUi's: one listed here without a
// branch there would be reported by names() yet make() would return null. Icon and arrow names
// come from their own sources and cannot drift.
std::vector<std::string> uiNames() {
  std::vector<std::string> names = {
      "ui_panel",       "ui_panel_light", "ui_panel_dark", "ui_button",       "ui_button_green",
      "ui_button_blue", "ui_button_red",  "ui_tab",        "ui_button_round", "ui_level_button",
      "ui_white",       "light_off",      "light_on",      "light_go",        "ui_tab_active"};
  for (const auto& [name, style] : iconStyles()) names.push_back(name);
  for (int i = 0; i < kWayArrows; ++i) names.push_back(wayArrowName(i));
  return names;
}

}  // namespace

// Builds the full name list on each call and searches it in turn, so it suits loading better than
// a call per frame. Matching is exact and case-sensitive.
std::shared_ptr<Texture> UiArt::make(const std::string& name) {
  for (const std::string& n : uiNames())
    if (n == name) return makeUi(name);
  return nullptr;
}
std::vector<std::string> UiArt::names() { return uiNames(); }

}  // namespace rw
